#pragma once

#include <filesystem>
#include <memory>

#include "storage/level_document.hpp"
#include "storage/level_text.hpp"
#include "storage/write_if_changed.hpp"

// Every screen working on one level holds the same document.
using LevelDataRef = std::shared_ptr<LevelData>;

// The default document: "name", "objects", "settings" {"speed", "bg_color"}.
const LevelData& DEFAULT_LEVEL();
// A fresh, independent copy of the defaults.
LevelDataRef new_default_level();

// Appends, in the defaults' order, fresh copies of the top-level members the
// document lacks; members present keep their values whatever their type.
void add_missing_level_members(LevelData& level);

// Never fails: an unreadable file or one that is not a JSON object gives a
// fresh default document; an object gets the missing top-level members. The
// document remembers what it found at path, for save_level.
LevelDataRef load_level(const std::filesystem::path& path);

// What the level list shows of the file at path, read without building its
// document: "Unnamed" with no objects when load_level would give the defaults.
LevelSummary read_level_summary(const std::filesystem::path& path);

// Writes the whole document in the program's file form. The old file is
// replaced only once the new text is safely on disk. False, with the old file
// kept, when it could not be: the document would be written in a form too
// large or too deep to load again, the file may not be written (its mode
// says read-only), or the disk refused. Before the first save over a file
// that could not be read as a level, its content is kept beside it as
// "<name>.unreadable" (".unreadable.1" and on when that holds other content).
// The file is not read again for that when the document was read from it.
bool save_level(const std::filesystem::path& path, const LevelData& data);

// As save_level, but a file that already holds exactly the document's text
// is left alone.
WriteOutcome save_level_if_changed(const std::filesystem::path& path, const LevelData& data);

// Sets the change in the document's "settings" and writes the document as
// save_level does; when the file cannot be written the document is left as
// it was.
bool save_level_settings(const std::filesystem::path& path, LevelData& data, const LevelSettingsChange& change);

// The file for a new level: one more than the largest number among the
// "level<N>.json" names in levels_dir; level1.json when there is none or the
// folder is missing. Creates nothing.
std::filesystem::path next_level_path(const std::filesystem::path& levels_dir);

// Creates the levels folder when it is missing, so that making a new level
// always works; call it before saving a new level. True when the folder exists.
bool ensure_levels_dir(const std::filesystem::path& levels_dir);
