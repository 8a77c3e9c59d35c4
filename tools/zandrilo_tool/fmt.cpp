// zandrilo-tool fmt: rewrites level files in the form the program writes.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "commands.hpp"
#include "storage/atomic_file.hpp"
#include "storage/json_text.hpp"
#include "storage/level_file.hpp"
#include "storage/level_text.hpp"

namespace {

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
    if (too_large_to_read(name)) {
        std::printf("%s: skipped, larger than %zu MiB\n", name.c_str(), MAX_FILE_MIB);
        return Outcome::Skipped;
    }
    const auto text = read_text_file(name);
    if (!text) {
        std::printf("%s: skipped, cannot be read as a file\n", name.c_str());
        return Outcome::Skipped;
    }
    auto doc = parse_level_text(*text);
    if (!doc) {
        // Only to tell why: JSON of another kind, or no JSON at all.
        if (parse_json_text(*text)) {
            std::printf("%s: skipped, not a JSON object\n", name.c_str());
        } else {
            std::printf("%s: skipped, not valid JSON (or nested too deep or too large)\n", name.c_str());
        }
        return Outcome::Skipped;
    }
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
    bool options_done = false;
    for (const auto& arg : args) {
        if (!options_done && (arg == "--help" || arg == "-h")) {
            std::fputs(FMT_HELP, stdout);
            return 0;
        }
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "zandrilo-tool fmt: unknown option '%s'\n\n%s", arg.c_str(), FMT_HELP);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::fputs(FMT_HELP, stderr);
        return 2;
    }
    int status = 0;
    for (const auto& file : files) {
        if (format_file(file) == Outcome::Skipped) status = 1;
    }
    return status;
}
