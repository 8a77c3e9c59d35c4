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

// Parses text as one JSON value; nullopt when it is not UTF-8, not JSON, or
// beyond any real document: nested deeper than 512 levels or holding more
// than a million values and keys. A leading byte order mark is skipped. A
// repeated key keeps its first place and its last value.
std::optional<nlohmann::ordered_json> parse_json_text(const std::string& text);

// The bytes of a regular file of at most 64 MiB; nullopt when it is missing,
// unreadable, not a regular file or larger.
std::optional<std::string> read_text_file(const std::filesystem::path& path);

// Parses a whole file as one JSON value; nullopt when it is missing,
// unreadable, not a regular file, larger than 64 MiB, or not accepted by
// parse_json_text.
std::optional<nlohmann::ordered_json> read_json_file(const std::filesystem::path& path);

// As read_json_file, but only a JSON object is accepted; anything else is
// refused without being parsed in full.
std::optional<nlohmann::ordered_json> read_json_object_file(const std::filesystem::path& path);

// Writes text to a temporary file beside path, flushes it to disk and renames
// it over path. On failure the old file is untouched and no temporary file
// remains. Never throws.
bool write_file_atomically(const std::filesystem::path& path, const std::string& text);
