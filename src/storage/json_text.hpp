#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A real in the shortest form that reads back as the same double, laid out
// as the level files write it: 0.5, 1.0, 1e-05, 1e+16, 1000000000000000.0.
std::string format_real(double v);

// The program's text form of a JSON value: two-space indentation, one member
// or element per line, ASCII only, no line break at the end. An infinity is
// written 1e400 or -1e400, which reads back as the same; NaN as null.
std::string to_file_text(const nlohmann::ordered_json& value);
// Appends value's text as to_file_text lays it out when it stands depth
// levels deep (its lines indented by two spaces per level), and a string
// as that form quotes it.
void append_file_text(std::string& out, const nlohmann::ordered_json& value, int depth);
void append_file_string(std::string& out, std::string_view s);

// The most values and keys (each container, member name and element
// counts once) a document may hold to be read.
constexpr std::size_t MAX_JSON_ITEMS = 8u << 20;

// Whether a text of this many bytes is within the size the readers take.
bool fits_file_limit(std::size_t bytes);

// The file text of value, or nullopt when reading that text back would fail
// the limits of parse_json_text and read_json_file (nesting, values and keys,
// 64 MiB): a document is never written in a form that cannot be read again.
std::optional<std::string> loadable_file_text(const nlohmann::ordered_json& value);

// Parses text as one JSON value; nullopt when it is not UTF-8, not JSON
// (anything but white space after the value, a NUL byte included), or beyond
// any real document: nested deeper than 512 levels or holding more than
// 8 Mi (8,388,608) values and keys. A number too large for a double reads as
// an infinity of its sign. A leading byte order mark is skipped. A repeated
// key keeps its first place and its last value.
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
// it over path, which keeps its permission bits. A file the user may not
// write (by its mode, for the superuser too) is not replaced. Temporary files
// that an earlier, killed write left in the folder more than a minute ago
// are removed. On failure the old file is untouched and no temporary file
// remains. Never throws.
//
// Synced, the default, also flushes the new content and the folder to disk
// before it returns, which can take a frame or more. Unsynced still replaces
// the file in one step, so a reader never sees half of it, but leaves the
// flush to the system: for a value rewritten many times a second (a slider
// being dragged) whose last write will be synced.
enum class Durability { Synced, Unsynced };
// Flushes a file written Unsynced, and its folder, to disk; false when it
// could not be opened or flushed.
bool sync_file(const std::filesystem::path& path);
bool write_file_atomically(const std::filesystem::path& path, const std::string& text,
                           Durability durability = Durability::Synced);
