#pragma once

#include <filesystem>
#include <string>

// The temporary files a save writes before it renames them over the file
// they replace: how they are named and how the ones a killed save left
// behind are cleaned up.

// A fresh name for a temporary file beside the file named file_name:
// ".<file name>.zandrilo-tmp-XXXXXX", hidden and never ending in ".json",
// so the level list never shows one. A file name too long to take all
// that is shortened (shortened_file_name), so that a file of any name can
// be saved.
std::string temp_file_name(const std::string& file_name) noexcept;

// Removes the temporary files that saves of the file named file_name in dir
// left behind when they were killed between creating and renaming them:
// regular files of this user, named for this very file, older than a
// minute. Anything else in dir, another program's files and the temporary
// files of other saves included, is left alone.
void remove_stale_temp_files(const std::filesystem::path& dir, const std::string& file_name) noexcept;
