#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/event_script.hpp"
#include "playtest/playtest.hpp"
#include "program/headless_program.hpp"
#include "storage/level/level_ref.hpp"
#include "storage/folders/program_folders.hpp"

// What `sim` and `bench-play` share: input scripts and a play-test run as the
// program runs it, without a window or sound.

// The tool's folders, found as the program finds its own: beside the tool in
// a build, the installed assets and the user's data folder once installed.
ProgramFolders tool_folders();

// The events of a script that a play-test acts on, as they are handed over
// (replayed already), sorted by frame.
using Script = std::vector<ScriptedEvent>;

// The script's events as `drive` would hand them over, keeping only the jump
// control and Escape: the rest means nothing to a play-test.
Script play_events(const EventScript& script);

// Reads a script file of event lines as every command does: only a regular
// file of at most MAX_FILE_BYTES, so that a folder, a FIFO or a device is
// refused rather than read or waited on. On an unreadable file or a malformed
// line reports it on stderr, prefixed with command, and returns nullopt.
std::optional<EventScript> read_event_script(const std::string& command, const std::string& path);

// The same script's events that a play-test acts on.
std::optional<Script> read_script(const std::string& command, const std::string& path);

// A headless run of the program on a play-test of the level, current as if
// the editor had just started it, with the program's own assets, found as the
// program finds them. The pictures are loaded only when the run is drawn.
// The user settings are the defaults unless settings_file names a file: a
// settings.json left beside the tool changes nothing. When the play-test
// hands control back, a screen that draws nothing takes over.
struct HeadlessPlaytest {
    HeadlessPlaytest(const LevelDataRef& level, bool with_pictures, const std::filesystem::path& settings_file = {});

    bool returned() const { return program.app.scene != playtest; }

    // Before the program, which makes it as its first screen.
    std::shared_ptr<Playtest> playtest;
    HeadlessProgram program;
};
