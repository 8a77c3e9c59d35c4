#include "menus/level_list.hpp"

LevelList::LevelList(App& app) : app_(app) {}

void LevelList::handle_event(const Event&) {}
void LevelList::update() {}
void LevelList::draw(Surface&) {}
