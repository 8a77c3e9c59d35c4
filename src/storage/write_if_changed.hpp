#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "storage/atomic_file.hpp"

// What a write that may have nothing to do did.
enum class WriteOutcome {
    Unchanged,  // the file already held exactly the text; it was not touched
    Written,    // the file was replaced by the text
    Failed,     // the file could not be replaced; it is as it was
};

// Whether the file at path holds exactly text. Its size is asked first, so
// that a file of another length is never read.
bool file_holds_exactly(const std::filesystem::path& path, const std::string& text);

// Replaces the file at path with text, as write_file_atomically does, unless
// it already holds exactly that text. before_write, when given, runs just
// before the file is replaced; when it returns false nothing is written and
// the outcome is Failed. Never throws.
WriteOutcome write_if_changed(const std::filesystem::path& path, const std::string& text,
                              Durability durability = Durability::Synced,
                              const std::function<bool()>& before_write = {});
