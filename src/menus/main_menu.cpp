#include "menus/main_menu.hpp"

MainMenu::MainMenu(App& app) : app_(app) {}

void MainMenu::handle_event(const Event&) {}
void MainMenu::update() {}
void MainMenu::draw(Surface&) {}
