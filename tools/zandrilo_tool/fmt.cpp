// zandrilo-tool fmt: rewrites level files in the form the program writes.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "command_options.hpp"
#include "commands.hpp"
#include "level_reading.hpp"
#include "storage/atomic_file.hpp"
#include "storage/json_text.hpp"
#include "headless.hpp"
#include "storage/level_file.hpp"
#include "storage/level_history.hpp"
#include "storage/level_text.hpp"

namespace {

using Json = nlohmann::ordered_json;

const char* FMT_HELP =
    "usage: zandrilo-tool fmt FILE...\n"
    "\n"
    "Reads each level file as the program does and writes it back in the\n"
    "program's own form: two-space indentation, one member per line, ASCII\n"
    "only, members in their order, unknown members kept. A file that lacks\n"
    "\"name\", \"objects\" or \"settings\" gets them with their default values.\n"
    "\n"
    "A file that cannot be read as a JSON object (anything after its value\n"
    "but white space counts as damage) is reported and left as it is; it is\n"
    "never replaced by the default level. So is a file whose formatted text\n"
    "would be too large (over 128 MiB) or too deep for the program to load,\n"
    "and a read-only file. A file is replaced only once its new text is\n"
    "safely on disk.\n"
    "\n"
    "Prints one line per file: rewritten, unchanged, or why it was skipped.\n"
    "Exit status: 0 when every file was rewritten or unchanged, 1 when any\n"
    "was skipped or could not be written, 2 on a usage error.\n";

// What became of one file, as the line printed for it says.
enum class Outcome { Rewritten, Unchanged, Skipped };

Outcome format_file(const std::string& name) {
    LevelFileText file = read_level_file_text(name);
    if (file.problem != LevelFileText::Problem::None) {
        std::printf("%s: skipped, %s\n", name.c_str(), file.problem_text().c_str());
        return Outcome::Skipped;
    }
    LevelData* doc = &file.doc;
    const std::string* text = &file.text;
    add_missing_level_members(*doc);
    const auto loadable = level_file_text(*doc);
    if (!loadable) {
        std::printf("%s: skipped, its formatted text would be too large or too deep to load again (left as it was)\n",
                    name.c_str());
        return Outcome::Skipped;
    }
    const std::string& formatted = *loadable;
    if (formatted == *text) {
        std::printf("%s: unchanged\n", name.c_str());
        return Outcome::Unchanged;
    }
    keep_version_before_write(tool_folders().paths.history, name, formatted);
    if (!write_file_atomically(name, formatted)) {
        std::printf("%s: skipped, could not be written (left as it was)\n", name.c_str());
        return Outcome::Skipped;
    }
    std::printf("%s: rewritten\n", name.c_str());
    return Outcome::Rewritten;
}

}  // namespace

int cmd_fmt(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    CommandOptions options("fmt", FMT_HELP);
    options.operands("FILE", files);
    if (auto status = options.parse(args)) return *status;
    int status = 0;
    for (const auto& file : files) {
        if (format_file(file) == Outcome::Skipped) status = 1;
    }
    return status;
}
