#include "menus/settings_screen.hpp"

Settings::Settings(App& app) : app_(app) {}

void Settings::handle_event(const Event&) {}
void Settings::update() {}
void Settings::draw(Surface&) {}
