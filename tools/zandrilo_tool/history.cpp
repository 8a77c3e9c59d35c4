// zandrilo-tool history: the earlier versions of a level, and putting one back.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/history/level_history.hpp"

namespace {

const char* HISTORY_HELP =
    "usage: zandrilo-tool history LEVEL [--restore N [--force]] [--base DIR]\n"
    "       zandrilo-tool history --deleted [--base DIR]\n"
    "       zandrilo-tool history ID [--restore N [--to FILE] [--force]] [--base DIR]\n"
    "\n"
    "Before the program writes a level file in a way that changes its bytes (a\n"
    "save, a close, the level settings' Save, Edit on the options screen, a\n"
    "rename) or deletes it, and before 'zandrilo-tool fmt' rewrites it, a copy\n"
    "of the bytes it held is kept as its newest version, unless the newest\n"
    "version holds them already: the last 20 versions of each level, and\n"
    "besides them one a day for 30 days. They live in the program's history\n"
    "folder, never in the levels folder: $XDG_STATE_HOME/zandrilo/history\n"
    "(~/.local/state/zandrilo/history), for a program run from a build folder\n"
    "as for an installed one; DIR/history with --base DIR (the program's\n"
    "folder, as for 'zandrilo --base DIR').\n"
    "\n"
    "Lists LEVEL's versions, oldest first: number, when it was kept, its objects\n"
    "and its size. --restore N puts version N back as LEVEL's file with a safe\n"
    "write, and keeps what LEVEL held as the newest version, so a restore can be\n"
    "undone the same way. A version that does not read as a level (empty or cut\n"
    "short) is put back only with --force.\n"
    "\n"
    "A level deleted through the program takes its versions along: a new level\n"
    "that gets its file name later starts a history of its own. --deleted lists\n"
    "the levels whose file is gone and that have versions, each with an ID.\n"
    "'history ID' lists that level's versions, and 'history ID --restore N'\n"
    "puts one back where the level was, or at FILE with --to FILE; nothing is\n"
    "replaced by that. While no other file has the name, 'history PATH' does\n"
    "the same for the level last deleted at PATH. A deleted level's versions\n"
    "are kept until they are 30 days old.\n"
    "\n"
    "A level keeps its history while its file keeps its path: a rename through\n"
    "the program changes only the name inside it. A file moved or renamed\n"
    "outside the program starts a new history under its new path.\n"
    "\n"
    "Exit status: 0 when it listed or restored, 1 when a restore failed or was\n"
    "refused or the level has no version N, 2 on a usage error or a DIR that\n"
    "is not a folder.\n";

// Uses the overload that sets an error code instead of throwing, so a version whose size cannot be
// read shows as \"?\" and the listing goes on.
std::string size_text(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? std::string("?") : std::to_string(size);
}

// Opens the version's file to count its objects, so a listing reads each version it prints.
void print_version(const LevelVersion& v) {
    const LevelSummary summary = read_level_summary(v.file);
    std::printf("%4d  %s  %zu %s  %s bytes\n", v.number, v.time.c_str(), summary.objects,
                summary.objects == 1 ? "object" : "objects", size_text(v.file).c_str());
}

int list_deleted(const std::filesystem::path& history) {
    const std::vector<DeletedLevel> gone = deleted_levels(history);
    // Finding none is an answer, not a failure: the line goes to standard output and the status is
    // still 0.
    if (gone.empty()) std::printf("no deleted level has versions in %s\n", history.c_str());
    for (const DeletedLevel& d : gone) {
        std::printf("%s: newest version %d, kept %s; ID %s%s\n", d.level.c_str(), d.newest.number,
                    d.newest.time.c_str(), d.id.c_str(), d.name_taken ? " (another file has its name now)" : "");
    }
    return 0;
}

// A version number as --restore takes it: from 1 to the largest a version
// can have, said apart from what is no number at all.
CommandOptions::Reader version_reader(std::optional<int>& to) {
    // Returns nothing when the value is accepted and the message to show when it is not. It writes
    // through a reference, so the optional given to version_reader must outlive the parsing.
    return [&to](const std::string& value) -> std::optional<std::string> {
        // Only plain digits pass, so an empty value, \"-3\", \"+3\" and \"2x\" get the message
        // about a missing number rather than the one about the range. More than 64 characters are
        // refused here too.
        const bool digits = !value.empty() && value.size() <= 64 &&
                            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) return "--restore needs a version number from 1, not '" + value + "'";
        // Leading zeros are dropped so that the length tells the size of the number: \"007\"
        // becomes \"7\", and \"000\", which has no other digit, becomes \"0\" and is refused
        // below.
        const auto first = value.find_first_not_of('0');
        const std::string n = first == std::string::npos ? "0" : value.substr(first);
        const std::string largest = std::to_string(MAX_VERSION_NUMBER);
        // Compared as text, since a long value would overflow an int. Without leading zeros a
        // longer number is larger, and numbers of equal length sort as their values do: with a
        // limit of 500, \"1000\" fails by length and \"501\" by comparison. This is what lets
        // std::stoi below run without throwing.
        if (n == "0" || n.size() > largest.size() || (n.size() == largest.size() && n > largest))
            return "--restore " + value + " is out of range: versions are numbered from 1 to " + largest;
        to = std::stoi(n);
        return std::nullopt;
    };
}

// A name with a slash is taken as a path, never as an ID. Any other name counts as an ID only if
// the history has versions for it.
bool is_deleted_id(const std::filesystem::path& history, const std::string& name) {
    return name.find('/') == std::string::npos && !deleted_level_versions(history, name).empty();
}

}  // namespace

int cmd_history(const std::vector<std::string>& args) {
    std::optional<std::string> base;
    // Worked out at each call, not here: base is captured by reference and is still empty until
    // parse has run, so this must not be called before then.
    const auto history = [&base] {
        return base ? folders_in(*base).paths.history : tool_folders().paths.history;
    };
    // Looked for before any parsing because --deleted takes no LEVEL, while the options below
    // require that operand. Each form therefore has its own set of options, and --deleted selects
    // the first wherever it stands among the arguments.
    if (std::find(args.begin(), args.end(), "--deleted") != args.end()) {
        bool deleted = false;
        CommandOptions options("history", HISTORY_HELP);
        options.flag("--deleted", deleted).text("--base", base);
        if (auto status = options.parse(args)) return *status;
        if (base && !options.is_base(*base)) return 2;
        return list_deleted(history());
    }
    std::string level;
    std::optional<int> restore;
    std::optional<std::string> to;
    bool force = false;
    CommandOptions options("history", HISTORY_HELP);
    options.operand("LEVEL", level)
        .value("--restore", version_reader(restore))
        .text("--to", to)
        .flag("--force", force)
        .text("--base", base);
    if (auto status = options.parse(args)) return *status;
    if (base && !options.is_base(*base)) return 2;
    // Both options only change how a restore is done, so without --restore they are refused rather
    // than ignored. If both are given, the message names --to.
    if ((to || force) && !restore) return options.usage_error(std::string(to ? "--to" : "--force") + " goes with --restore N");

    // A deleted level's ID, as --deleted lists it, unless a file has that name.
    std::error_code ec;
    // An existing file wins over an ID of the same name, so the history is asked about IDs only
    // when no such file is found. The choice made here decides which history is read and which
    // restore runs.
    const bool by_id = !std::filesystem::exists(level, ec) && is_deleted_id(history(), level);
    // A level that still has its file is restored in place, so another target makes no sense for
    // it.
    if (to && !by_id) return options.usage_error("--to goes with the ID of a deleted level");
    if (restore) {
        const RestoreResult r = by_id ? restore_deleted_version(history(), level, *restore, to.value_or(""), force)
                                      : restore_version(history(), level, *restore, force);
        if (!r.ok()) {
            std::string hint;
            // Only these two outcomes have an option that gets past them, so only they get a hint;
            // other failures show the problem alone.
            if (r.outcome == RestoreResult::Outcome::Unreadable)
                hint = "; nothing was changed (--force puts it back all the same)";
            else if (r.outcome == RestoreResult::Outcome::NameTaken)
                hint = "; nothing was changed (--to FILE puts it back under another name)";
            options.error(r.problem + hint);
            return 1;
        }
        // The messages differ because the restores do: a deleted level's version is put at a path
        // worth naming, while a living level's file is replaced and its former content becomes a
        // version.
        if (by_id)
            std::printf("%s: version %d restored as %s\n", level.c_str(), *restore, r.file.c_str());
        else
            std::printf("%s: version %d restored; what it held is the newest version now\n", level.c_str(), *restore);
        return 0;
    }
    const std::vector<LevelVersion> versions =
        by_id ? deleted_level_versions(history(), level) : level_versions(history(), level);
    // A level without versions is still a successful listing, with status 0; the loop below then
    // prints nothing.
    if (versions.empty()) std::printf("%s: no versions kept\n", level.c_str());
    for (const LevelVersion& v : versions) print_version(v);
    return 0;
}
