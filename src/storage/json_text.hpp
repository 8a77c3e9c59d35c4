#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A real in the shortest form that reads back as the same double, laid out
// as the level files write it: 0.5, 1.0, 1e-05, 1e+16, 1000000000000000.0.
std::string format_real(double v);

// The program's text form of a JSON value: two-space indentation, one member
// or element per line, ASCII only, no line break at the end.
std::string to_file_text(const nlohmann::ordered_json& value);

// Parses a whole file as one JSON value; nullopt when it is missing,
// unreadable, not UTF-8 or not JSON.
std::optional<nlohmann::ordered_json> read_json_file(const std::filesystem::path& path);

// Writes text to a temporary file beside path, flushes it to disk and renames
// it over path. On failure the old file is untouched and no temporary file
// remains. Never throws.
bool write_file_atomically(const std::filesystem::path& path, const std::string& text);
