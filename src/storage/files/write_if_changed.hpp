#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "storage/files/atomic_write.hpp"

// Whether the file at path holds exactly text. Its size is asked first, so
// that a file of another length is never read.
bool file_holds_exactly(const std::filesystem::path& path, const std::string& text) noexcept;

// Replaces the file at path with text, as write_file_atomically does, unless
// it already holds exactly that text. before_write, when given, runs just
// before the file is replaced; when it returns false nothing is written and
// the outcome is Failed. Unchanged when the file already held the text.
WriteResult write_if_changed(const std::filesystem::path& path, const std::string& text,
                             Durability durability = Durability::Synced,
                             const std::function<bool()>& before_write = {}) noexcept;
