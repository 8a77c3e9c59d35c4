#pragma once

#include <memory>

#include "app/app.hpp"
#include "app/navigation.hpp"
#include "editor/level_editor.hpp"
#include "storage/level/open_level.hpp"

// The one way into the editor: the level options screen's Edit, a new level,
// `drive --open` and the tests all open a level here. Unless its file was
// just made, the document is written back in the program's form first; a
// failed write shows in the editor, which works on this very document all
// the same.
std::shared_ptr<LevelEditor> open_level_in_editor(App& app, OpenLevelRef level,
                                                  LevelFileWrite write = LevelFileWrite::Now);
