#pragma once

#include <functional>
#include <memory>

#include "storage/level/open_level.hpp"

class App;
class PlaytestSim;
class Scene;

// How the editor's document reaches its file as the editor opens.
enum class LevelFileWrite {
    Now,     // written back in the program's form first (a level from the list)
    Done,    // its file was just made from this very document (a new level)
    Failed,  // making its file failed: the editor shows it
};

// The screens one folder of screens opens in another. A screen reaches them
// through App::screens, so no folder of screens includes another; the
// program's top fills them in with the real screens.
struct Navigation {
    // The editor on an open level (editor/open_in_editor.hpp).
    std::function<std::shared_ptr<Scene>(App&, OpenLevelRef, LevelFileWrite)> editor;
    // The list of levels.
    std::function<std::shared_ptr<Scene>(App&)> level_list;
    // A play-test of the open level; it hands the window back to `back` when it ends.
    std::function<std::shared_ptr<Scene>(App&, OpenLevelRef, std::shared_ptr<Scene> back)> playtest;
    // The same from a moment of a run of the level: it waits for the jump
    // control before it plays, and every death restarts there.
    std::function<std::shared_ptr<Scene>(App&, OpenLevelRef, std::shared_ptr<Scene> back, const PlaytestSim& start)>
        playtest_from;
};
