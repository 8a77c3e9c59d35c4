#pragma once

#include <string>

#include "storage/level/level_document.hpp"

// A level file as `fmt` and `check` read it: the bytes and the JSON object
// they hold, read with the program's own limits, or why it cannot be.
struct LevelFileText {
    enum class Problem { None, TooLarge, NotAFile, NotJson, NotAnObject };
    Problem problem = Problem::None;
    std::string text;
    LevelData doc;

    // The problem as a phrase: "larger than 128 MiB", "cannot be read as a
    // file", "not valid JSON (...)", "not a JSON object".
    std::string problem_text() const;
};

LevelFileText read_level_file_text(const std::string& name);
