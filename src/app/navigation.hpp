#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "storage/level_file.hpp"

class App;
class Scene;

// The screens one folder of screens opens in another. A screen reaches them
// through App::screens, so no folder of screens includes another; the
// program's top fills them in with the real screens.
struct Navigation {
    // The editor on a level's document, opened as the level options screen's
    // Edit opens it: the document is written in the program's form first and
    // a failed write shows in the editor.
    std::function<std::shared_ptr<Scene>(App&, const std::filesystem::path&, LevelDataRef)> editor;
    // The list of levels.
    std::function<std::shared_ptr<Scene>(App&)> level_list;
    // A play-test of the document; it hands the window back to `back` when it ends.
    std::function<std::shared_ptr<Scene>(App&, const std::filesystem::path&, LevelDataRef, std::shared_ptr<Scene> back)>
        playtest;
};
