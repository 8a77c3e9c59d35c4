#include "menus/editor_menu.hpp"

EditorMenu::EditorMenu(App& app) : app_(app) {}

void EditorMenu::handle_event(const Event&) {}
void EditorMenu::update() {}
void EditorMenu::draw(Surface&) {}
