#pragma once

#include <filesystem>

#include "storage/level/level_document.hpp"
#include "storage/level/level_ref.hpp"
#include "storage/level/level_codec.hpp"
#include "storage/files/write_result.hpp"

// The default document: "name", "objects", "settings" {"speed", "bg_color"}.
const LevelData& default_level() noexcept;
// A fresh, independent copy of the defaults.
LevelDataRef new_default_level() noexcept;

// Appends, in the defaults' order, fresh copies of the top-level members the
// document lacks; members present keep their values whatever their type.
void add_missing_level_members(LevelData& level) noexcept;

// Never fails: an unreadable file or one that is not a JSON object gives a
// fresh default document; an object gets the missing top-level members. The
// document's file state (LevelFileState) holds what it found at path.
LevelDataRef load_level(const std::filesystem::path& path) noexcept;

// What the level list shows of the file at path, read without building its
// document: "Unnamed" with no objects when load_level would give the defaults.
LevelSummary read_level_summary(const std::filesystem::path& path) noexcept;

// Writes the whole document in the program's file form. The old file is
// replaced only once the new text is safely on disk. Failed, with the old file
// kept, when it could not be: the document would be written in a form too
// large or too deep to load again, the file may not be written (its mode
// says read-only), or the disk refused. Before the first save over a file
// that could not be read as a level, its content is kept beside it as
// "<name>.unreadable" (".unreadable.1" and on when that holds other
// content); the file is not read again for that when the document was read
// from it. A file refused for its size alone (too_large_to_read) is not
// replaced. What the file held before becomes its newest version in the
// history folder (level_history.hpp); NO_HISTORY keeps none. A written
// document's file state is path as now written.
WriteResult save_level(const std::filesystem::path& path, LevelData& data, const std::filesystem::path& history) noexcept;

// For writes that keep no earlier versions: the tool's own scratch files
// and the tests of the file form.
inline const std::filesystem::path NO_HISTORY{};

// Sets the change in the document's "settings" and writes the document as
// save_level does; when the file cannot be written the document is left as
// it was.
WriteResult save_level_settings(const std::filesystem::path& path, LevelData& data, const LevelSettingsChange& change,
                                const std::filesystem::path& history) noexcept;

// Writes a new level file as save_level does, but only while the name is
// free: Exists, with nothing written, when anything already has it, also a
// level another instance of the program made a moment before.
WriteResult create_level(const std::filesystem::path& path, LevelData& data) noexcept;

// Keeps a document whose save to path failed: writes it, whole and in the
// program's form, to a new file "<name>.recovered" beside path or, when that
// folder takes no new file, in fallback_dir; ".recovered.1" and on when
// such a copy exists already, for none is ever replaced. The result's path
// is the copy's; it fails when the copy could be written nowhere.
WriteResult write_recovered_copy(const std::filesystem::path& path, const LevelData& data,
                                 const std::filesystem::path& fallback_dir) noexcept;

// The file for a new level: one more than the largest number among the
// "level<N>.json" names in levels_dir; level1.json when there is none or the
// folder is missing. Creates nothing.
std::filesystem::path next_level_path(const std::filesystem::path& levels_dir) noexcept;

// Creates the levels folder when it is missing, so that making a new level
// always works; call it before saving a new level. True when the folder exists.
bool ensure_levels_dir(const std::filesystem::path& levels_dir) noexcept;
