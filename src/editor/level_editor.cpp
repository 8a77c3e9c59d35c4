#include "editor/level_editor.hpp"

LevelEditor::LevelEditor(App& app, std::filesystem::path, LevelDataRef) : app_(app) {}

void LevelEditor::handle_event(const Event&) {}
void LevelEditor::update() {}
void LevelEditor::draw(Surface&) {}
void LevelEditor::show_status(const std::string&) {}
