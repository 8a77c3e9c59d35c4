#include "editor/level_settings.hpp"

LevelSettings::LevelSettings(App& app, std::filesystem::path, LevelDataRef, std::shared_ptr<Scene>) : app_(app) {}

void LevelSettings::handle_event(const Event&) {}
void LevelSettings::update() {}
void LevelSettings::draw(Surface&) {}
