#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "storage/level/level_document.hpp"

// The text of a level file, read and written without a general JSON value
// for the objects: what a million objects cost is their records.

// The document of text when it is one JSON object within the reading limits
// (512 levels of nesting, 8 Mi values and keys; see parse_json_text), read
// as parse_json_text would read it: a repeated key keeps its first place
// and its last value, a number too large for a double is an infinity, a
// leading byte order mark is skipped. Members are not filled in. nullopt
// for anything else.
std::optional<LevelData> parse_level_text(const std::string& text) noexcept;

// The file text of level in the program's form, exactly as to_file_text
// writes the same document as one JSON value, or nullopt when reading it
// back would fail the reading limits (nesting, values and keys, file size).
std::optional<std::string> level_file_text(const LevelData& level) noexcept;

// The text level_file_text gives, however large or deep the document: for a
// copy the user may take what they need from, not for a level file.
std::string unlimited_level_text(const LevelData& level) noexcept;

// The text a level file holds for list as its "objects" value, written as a
// document of its own in the file's layout, however large: what a user copies
// out of a level file and pastes into another.
std::string object_list_text(const ObjectList& list) noexcept;

// The objects of text that is a JSON list (as object_list_text writes it) or
// a level document whose "objects" is one. nullopt for any other text.
// Entries the level reader would skip stay in the list as they are.
std::optional<ObjectList> parse_object_list_text(const std::string& text) noexcept;

// A number that stands for the file text of level: the same for documents
// written alike, and different, but for a chance of one in 2^64, for two
// written differently. Much cheaper than writing the text.
std::uint64_t file_text_fingerprint(const LevelData& level) noexcept;

// What the level list shows of a level file: its name as level_name_text
// gives it, and how many entries its object list holds (0 when "objects"
// is missing or no array). nullopt when the text is no level, exactly when
// parse_level_text refuses it. Nothing of the objects is kept.
struct LevelSummary {
    std::string name;
    std::size_t objects = 0;
};
std::optional<LevelSummary> summarize_level_text(const std::string& text) noexcept;
