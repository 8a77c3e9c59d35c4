#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "storage/level/level_ref.hpp"

class App;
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
    // The editor on a level's document (editor/open_level.hpp).
    std::function<std::shared_ptr<Scene>(App&, const std::filesystem::path&, LevelDataRef, LevelFileWrite)> editor;
    // The list of levels.
    std::function<std::shared_ptr<Scene>(App&)> level_list;
    // A play-test of the document; it hands the window back to `back` when it ends.
    std::function<std::shared_ptr<Scene>(App&, LevelDataRef, std::shared_ptr<Scene> back)> playtest;
};
