#include "menus/icon_editor.hpp"

IconEditor::IconEditor(App& app) : app_(app) {}

void IconEditor::handle_event(const Event&) {}
void IconEditor::update() {}
void IconEditor::draw(Surface&) {}
