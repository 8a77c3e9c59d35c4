// zandrilo-tool history: the earlier versions of a level, and putting one back.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "storage/level_file.hpp"
#include "storage/level_history.hpp"

namespace {

const char* HISTORY_HELP =
    "usage: zandrilo-tool history LEVEL [--restore N] [--base DIR]\n"
    "       zandrilo-tool history --deleted [--base DIR]\n"
    "\n"
    "Before the program writes a level file in a way that changes its bytes (a\n"
    "save, a close, the level settings' Save, Edit on the options screen, a\n"
    "rename) or deletes it, and before 'zandrilo-tool fmt' rewrites it, the\n"
    "bytes it held are kept as its newest version: the last 20 versions of each\n"
    "level, and besides them one a day for 30 days. They live in the program's\n"
    "history folder, never in the levels folder: $XDG_STATE_HOME/zandrilo/history\n"
    "(~/.local/state/zandrilo/history) for an installed program, history/ in its\n"
    "own folder for one run from a build folder, DIR/history with --base DIR\n"
    "(the program's folder, as for 'zandrilo --base DIR').\n"
    "\n"
    "Lists LEVEL's versions, oldest first: number, when it was kept, its objects\n"
    "and its size. --restore N puts version N back as LEVEL's file with a safe\n"
    "write, and keeps what LEVEL held as the newest version, so a restore can be\n"
    "undone the same way. --deleted lists the levels whose file is gone and that\n"
    "have versions; 'history PATH --restore N' brings one back.\n"
    "\n"
    "A level keeps its history while its file keeps its path: a rename through\n"
    "the program changes only the name inside it. A file moved or renamed\n"
    "outside the program starts a new history under its new path.\n"
    "\n"
    "Exit status: 0 when it listed or restored, 1 when a restore failed or the\n"
    "level has no version N, 2 on a usage error or a DIR that is not a folder.\n";

std::string size_text(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? std::string("?") : std::to_string(size);
}

void print_version(const LevelVersion& v) {
    const LevelSummary summary = read_level_summary(v.file);
    std::printf("%4d  %s  %zu objects  %s bytes\n", v.number, v.time.c_str(), summary.objects,
                size_text(v.file).c_str());
}

int list_deleted(const std::filesystem::path& history) {
    const std::vector<DeletedLevel> gone = deleted_levels(history);
    if (gone.empty()) std::printf("no deleted level has versions in %s\n", history.c_str());
    for (const DeletedLevel& d : gone) {
        std::printf("%s: newest version %d, kept %s\n", d.level.c_str(), d.newest.number, d.newest.time.c_str());
    }
    return 0;
}

}  // namespace

int cmd_history(const std::vector<std::string>& args) {
    std::optional<std::string> base;
    const auto history = [&base] {
        return base ? folders_in(*base).paths.history : tool_folders().paths.history;
    };
    if (std::find(args.begin(), args.end(), "--deleted") != args.end()) {
        bool deleted = false;
        CommandOptions options("history", HISTORY_HELP);
        options.flag("--deleted", deleted).text("--base", base);
        if (auto status = options.parse(args)) return *status;
        if (base && !options.is_base(*base)) return 2;
        return list_deleted(history());
    }
    std::string level;
    std::optional<long long> restore;
    CommandOptions options("history", HISTORY_HELP);
    options.operand("LEVEL", level).number("--restore", 1, "a version number from 1", restore).text("--base", base);
    if (auto status = options.parse(args)) return *status;
    if (base && !options.is_base(*base)) return 2;

    if (restore) {
        const std::string problem = restore_version(history(), level, static_cast<int>(std::min(*restore, 1LL << 30)));
        if (!problem.empty()) {
            options.error(problem);
            return 1;
        }
        std::printf("%s: version %lld restored; what it held is the newest version now\n", level.c_str(), *restore);
        return 0;
    }
    const std::vector<LevelVersion> versions = level_versions(history(), level);
    if (versions.empty()) std::printf("%s: no versions kept\n", level.c_str());
    for (const LevelVersion& v : versions) print_version(v);
    return 0;
}
