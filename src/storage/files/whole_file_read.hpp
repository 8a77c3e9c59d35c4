#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Plain reading of the files storage keeps: whole files within the reading
// limits (read_limits.hpp), and why one cannot be read.

// The bytes of a regular file of at most MAX_FILE_BYTES (128 MiB); nullopt
// when it is missing, unreadable, not a regular file or larger.
std::optional<std::string> read_text_file(const std::filesystem::path& path) noexcept;

// Why read_text_file gives nothing for path, in words for a message: the
// system's reason ("No such file or directory"), "is a folder", "is not a
// regular file" or "is larger than 128 MiB".
std::string why_unreadable(const std::filesystem::path& path) noexcept;

// Whether path is a regular file (links followed) too large to be read:
// such a file is refused for its size alone, and nothing may take it for
// an empty level and write over it.
bool too_large_to_read(const std::filesystem::path& path) noexcept;
