/*
 * A scene that takes events, updates and draws without doing anything.
 */
#include "menus/level_context_menu.hpp"

LevelContextMenu::LevelContextMenu(App& app, std::shared_ptr<LevelEntry>) : app_(app) {}

void LevelContextMenu::handle_event(const Event&) {}
void LevelContextMenu::update() {}
void LevelContextMenu::draw(Surface&) {}
