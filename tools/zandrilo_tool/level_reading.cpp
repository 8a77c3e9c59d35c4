/*
 * Reads a level file into its bytes and parsed object, or records the first problem that stopped
 * it, with a phrase to print for each.
 */
#include "level_reading.hpp"

#include <nlohmann/json.hpp>

#include "storage/files/whole_file_read.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_codec.hpp"
#include "storage/read_limits.hpp"

LevelFileText read_level_file_text(const std::string& name) {
    LevelFileText out;
    // Tested before reading, so an oversized file is not loaded and gets its own problem instead
    // of the general NotAFile.
    if (too_large_to_read(name)) {
        out.problem = LevelFileText::Problem::TooLarge;
        return out;
    }
    auto text = read_text_file(name);
    if (!text) {
        out.problem = LevelFileText::Problem::NotAFile;
        return out;
    }
    if (auto doc = parse_level_text(*text)) {
        out.doc = std::move(*doc);
    } else {
        // Only to tell why: JSON of another kind, or no JSON at all.
        out.problem = parse_json_text(*text) ? LevelFileText::Problem::NotAnObject : LevelFileText::Problem::NotJson;
    }
    // Moved only after both parses have used it. The bytes are kept even when parsing failed, but
    // doc is filled only when problem is None.
    out.text = std::move(*text);
    return out;
}

std::string LevelFileText::problem_text() const {
    switch (problem) {
    case Problem::None:
        break;
    case Problem::TooLarge:
        return "larger than " + std::to_string(MAX_FILE_MIB) + " MiB";
    case Problem::NotAFile:
        return "cannot be read as a file";
    case Problem::NotJson:
        return "not valid JSON (or nested too deep or too large)";
    case Problem::NotAnObject:
        return "not a JSON object";
    }
    return {};
}
