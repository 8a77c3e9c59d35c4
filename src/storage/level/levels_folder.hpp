#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The levels folder as the level list sees it: which files are levels, and
// the name a new level takes.

// The names of the level files in levels_dir: every name ending in ".json"
// (whatever it names; the list shows what cannot be read as such), in the
// order of their bytes, which for UTF-8 is the order of code points. None
// when the folder is missing.
std::vector<std::string> level_file_names(const std::filesystem::path& levels_dir) noexcept;

// The file for a new level: one more than the largest number among the
// "level<N>.json" names in levels_dir; level1.json when there is none or the
// folder is missing. Creates nothing.
std::filesystem::path next_level_path(const std::filesystem::path& levels_dir) noexcept;

// Creates the levels folder when it is missing, so that making a new level
// always works; call it before saving a new level. True when the folder exists.
bool ensure_levels_dir(const std::filesystem::path& levels_dir) noexcept;
