#include "program/first_scene.hpp"

#include "editor/open_level.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"
#include "playtest/playtest.hpp"

std::shared_ptr<Scene> make_first_scene(App& app) { return std::make_shared<MainMenu>(app); }

const Navigation& program_screens() {
    static const Navigation screens{
        open_level_in_editor,
        [](App& app) -> std::shared_ptr<Scene> { return std::make_shared<LevelList>(app); },
        [](App& app, const std::filesystem::path& path, LevelDataRef data,
           std::shared_ptr<Scene> back) -> std::shared_ptr<Scene> {
            return std::make_shared<Playtest>(app, path, std::move(data), std::move(back));
        },
    };
    return screens;
}
