#pragma once

#include <filesystem>
#include <string>

// Whether the tool may write a file, asked before long work and said after a
// failed write; kept apart so that the video writer shares them.

// Why a file cannot be made or replaced at path, in words for a message, or
// empty when it can: the system's reason for the file or its folder ("No
// such file or directory", "Permission denied"), "is a folder" or "is not a
// regular file", "is a link to nothing". As for the program's own saves, a file or folder whose mode
// is read-only counts as not writable for the superuser too.
std::string why_unwritable(const std::filesystem::path& path);

// "PATH: cannot be written: REASON" for a write that failed, with the reason
// why_unwritable finds, or "writing it failed" where nothing can be told (a
// full disk).
std::string cannot_be_written(const std::filesystem::path& path);
