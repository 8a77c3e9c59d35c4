#pragma once

#include <filesystem>
#include <string_view>

// Copies of a file kept beside it under names the level list never shows:
// what a save would otherwise destroy.

// "<name><suffix>" in dir, or "<name><suffix>.<n>" from n = 1 on; a name too
// long to take the suffix is shortened, so that every file has its copies.
std::filesystem::path numbered_copy(const std::filesystem::path& file, const std::filesystem::path& dir,
                                    std::string_view suffix, int n);

// Keeps the bytes of the regular file at path, which the program could not
// read, beside it as "<name>.unreadable" (or ".unreadable.1" and so on when
// an earlier copy holds something else), before a save replaces it. Such
// names never end in ".json". True when there is nothing to keep or a copy
// holds the bytes; false when a copy was needed and could not be made.
bool keep_unreadable_copy(const std::filesystem::path& path) noexcept;
