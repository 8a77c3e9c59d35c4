#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app.hpp"
#include "app/navigation.hpp"
#include "playtest/sim/playtest_sim.hpp"

// The screen the program starts on; the program, its headless runs and the
// tests all start from here.
std::shared_ptr<Scene> make_first_scene(App& app);

// What the command line asks to open first: a level file, in its editor or
// played at once, maybe from a moment of a run (start).
struct LevelToOpen {
    std::filesystem::path path;
    bool playtest = false;
    std::optional<PlaytestSim> start;
    // The level as already read from path (to find start), or null to read
    // it when it opens: a file is read once.
    LevelDataRef document = nullptr;
};

// The editor on the level file, or its play-test in front of that editor.
// A file that does not exist yet, in a folder that takes new files, opens
// the editor on a new level named after it, which the first save writes
// there. Any other file that does not read as a level (a missing folder, a
// device, a FIFO, a folder, a link to nothing or to itself) opens the title
// screen, which names the reason its file state holds ("PATH: cannot be
// read: REASON" or "PATH: is not a level file", also said on standard
// error); nothing is written to it or beside it. The program and
// `zandrilo-tool drive --open` both open a level here.
std::shared_ptr<Scene> open_level_file(App& app, const LevelToOpen& level);

// The real screens behind App::screens, for every App that runs the program.
const Navigation& program_screens();
