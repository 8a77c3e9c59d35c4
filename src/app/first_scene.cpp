/*
 * Hands the program its first screen, a new MainMenu each call.
 */
#include "app/first_scene.hpp"

#include "menus/main_menu.hpp"

std::shared_ptr<Scene> make_first_scene(App& app) { return std::make_shared<MainMenu>(app); }
