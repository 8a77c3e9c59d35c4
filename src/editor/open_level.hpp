#pragma once

#include <filesystem>
#include <memory>

#include "app/app.hpp"

// Opens a level file in a new editor as the level options screen's Edit does:
// the document is read, written back in the program's form, and edited; a
// failed write shows in the editor.
std::shared_ptr<Scene> open_level_in_editor(App& app, const std::filesystem::path& path);
