// zandrilo-tool fmt: rewrites level files in the form the program writes.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "command_options.hpp"
#include "commands.hpp"
#include "level_reading.hpp"
#include "storage/files/atomic_write.hpp"
#include "storage/files/whole_file_read.hpp"
#include "headless.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/history/level_history.hpp"
#include "storage/level/level_codec.hpp"

namespace {

using Json = nlohmann::ordered_json;

const char* FMT_HELP =
    "usage: zandrilo-tool fmt FILE... [--check] [--base DIR]\n"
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
    "safely on disk, and what it held before is kept as its newest version in\n"
    "the program's history (see 'zandrilo-tool history'): the history of the\n"
    "program's folder DIR with --base DIR.\n"
    "\n"
    "Prints one line per file: rewritten, unchanged, or why it was skipped. A\n"
    "file that cannot be read or written is said so on standard error, with\n"
    "the reason.\n"
    "\n"
    "--check changes nothing: it prints a line for each file that is not in the\n"
    "program's own form (\"FILE: not in the program's own form\") or that would\n"
    "be skipped, and nothing for the others, for a check in continuous\n"
    "integration.\n"
    "\n"
    "Exit status: 0 when every file was rewritten or unchanged (with --check:\n"
    "when every file is in the program's own form), 1 when any was skipped, could\n"
    "not be read or written (with --check: or is not in that form), 2 on a usage\n"
    "error.\n";

// What became of one file, as the line printed for it says.
enum class Outcome { Rewritten, Unchanged, NotInForm, Skipped };

// Rewrites the file in the program's own form, or with check only says
// whether it is in it.
Outcome format_file(const CommandOptions& options, const std::string& name, bool check,
                    const std::filesystem::path& history) {
    // The work goes in stages: read and parse, make the new text in memory, compare, then write.
    // Each refusal returns before the write, so a file that fails an early stage keeps its bytes.
    LevelFileText file = read_level_file_text(name);
    // A file that cannot be read at all goes to standard error with its reason, while the other
    // read problems are lines of the report on standard output. Both count as Skipped and so make
    // the exit status 1.
    if (file.problem == LevelFileText::Problem::NotAFile) {
        options.error(name + ": cannot be read: " + why_unreadable(name));
        return Outcome::Skipped;
    }
    if (file.problem != LevelFileText::Problem::None) {
        std::printf("%s: skipped, %s\n", name.c_str(), file.problem_text().c_str());
        return Outcome::Skipped;
    }
    LevelData* doc = &file.doc;
    const std::string* text = &file.text;
    // Has to come before the text is made, so that added members show up as a difference: a file
    // holding just {} counts as not in form, even if its spacing were right.
    add_missing_level_members(*doc);
    const auto loadable = level_file_text(*doc);
    if (!loadable) {
        std::printf("%s: skipped, its formatted text would be too large or too deep to load again (left as it was)\n",
                    name.c_str());
        return Outcome::Skipped;
    }
    const std::string& formatted = *loadable;
    // Compares bytes, not JSON values, so a file that differs from the program's form in
    // indentation alone is still rewritten.
    if (formatted == *text) {
        // A check stays quiet about what needs nothing, as a CI log should.
        if (!check) std::printf("%s: unchanged\n", name.c_str());
        return Outcome::Unchanged;
    }
    // Up to here a check and a rewrite take the same path, so they agree on which files need work.
    // This return must stay ahead of the history copy and the write, or --check would change the
    // disk.
    if (check) {
        std::printf("%s: not in the program's own form\n", name.c_str());
        return Outcome::NotInForm;
    }
    // Must run while the file still holds its old bytes; after the write there would be nothing
    // left to keep.
    keep_version_before_write(history, name, formatted);
    if (!write_file_atomically(name, formatted)) {
        options.cannot_write(name);
        return Outcome::Skipped;
    }
    std::printf("%s: rewritten\n", name.c_str());
    return Outcome::Rewritten;
}

}  // namespace

int cmd_fmt(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool check = false;
    std::optional<std::string> base;
    CommandOptions options("fmt", FMT_HELP);
    options.operands("FILE", files).flag("--check", check).text("--base", base);
    // A status from parse ends the command at once. Otherwise the variables bound above are
    // filled, and base can be checked before a file is touched.
    if (auto status = options.parse(args)) return *status;
    if (base && !options.is_base(*base)) return 2;
    const std::filesystem::path history = base ? folders_in(*base).paths.history : tool_folders().paths.history;
    int status = 0;
    for (const auto& file : files) {
        const Outcome outcome = format_file(options, file, check, history);
        // One bad file does not stop the run: the rest are still handled, and status stays 1
        // whatever follows. NotInForm arises only with --check.
        if (outcome == Outcome::NotInForm || outcome == Outcome::Skipped) status = 1;
    }
    return status;
}
