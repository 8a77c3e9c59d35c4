#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "storage/read_limits.hpp"
#include "storage/json/real_text.hpp"

// The program's text form of a JSON value: two-space indentation, one member
// or element per line, ASCII only, no line break at the end. An infinity is
// written 1e400 or -1e400, which reads back as the same; NaN as null.
std::string to_file_text(const nlohmann::ordered_json& value) noexcept;

// The file text of value, or nullopt when reading that text back would fail
// the limits of parse_json_text and read_json_file (read_limits.hpp): a
// document is never written in a form that cannot be read again.
std::optional<std::string> loadable_file_text(const nlohmann::ordered_json& value) noexcept;

// Parses text as one JSON value; nullopt when it is not UTF-8, not JSON
// (anything but white space after the value, a NUL byte included), or beyond
// any real document: nested deeper than MAX_JSON_NESTING (512) levels or
// holding more than MAX_JSON_ITEMS (8 Mi, 8,388,608) values and keys. A
// number too large for a double reads as an infinity of its sign. A leading
// byte order mark is skipped. A repeated key keeps its first place and its
// last value.
std::optional<nlohmann::ordered_json> parse_json_text(const std::string& text) noexcept;

// Parses a whole file as one JSON value; nullopt when it is missing,
// unreadable, not a regular file, larger than MAX_FILE_BYTES, or not accepted
// by parse_json_text.
std::optional<nlohmann::ordered_json> read_json_file(const std::filesystem::path& path) noexcept;

// As read_json_file, but only a JSON object is accepted; anything else is
// refused without being parsed in full.
std::optional<nlohmann::ordered_json> read_json_object_file(const std::filesystem::path& path) noexcept;

// A number that stands for the file text of value: the same for equal
// values, and different, but for a chance of one in 2^64, for two values
// written differently. Much cheaper than writing the text.
std::uint64_t file_text_fingerprint(const nlohmann::ordered_json& value) noexcept;
