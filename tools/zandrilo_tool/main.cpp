// zandrilo-tool: level files and play-tests from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "content/world.hpp"
#include "playtest/solver/solver.hpp"
#include "program/version.hpp"
#include "commands.hpp"

namespace {

// Each command with its lines in the help, in the help's order: the help and
// the dispatch read this one table, and the bash completion's test holds the
// completion to the help.
struct ToolCommand {
    // Matched whole and case by case against the first argument, so abbreviations are not
    // accepted.
    const char* name;
    // Gets the arguments after the command's name; what it returns becomes the exit status of the
    // process.
    int (*run)(const std::vector<std::string>& args);
    // Joined into the help as it stands, so each text brings its own indentation and final
    // newline.
    const char* help;
};

// A new command needs just a row here to be both listed and run. Names must differ, since the
// search in main stops at the first match.
const ToolCommand COMMANDS[] = {
    {"fmt", cmd_fmt,
     "  fmt FILE...          rewrite level files in the program's own form (or\n"
     "                       with --check, say which are not)\n"},
    {"check", cmd_check, "  check FILE...        report problems a level designer would want to know of\n"},
    {"sim", cmd_sim, "  sim LEVEL [...]      play a level headless and print every frame's state\n"},
    {"solve", cmd_solve, "  solve LEVEL [...]    find a run that completes a level, or where every run ends\n"},
    {"bench-play", cmd_bench_play, "  bench-play LEVEL [...]  time play-test frames against a full-screen blend\n"},
    {"bench-list", cmd_bench_list, "  bench-list DIR [...] time opening and scrolling the level list on a folder\n"},
    {"bench-editor", cmd_bench_editor,
     "  bench-editor LEVEL [...]  time level-editor frames against a full-screen blend\n"},
    {"bench-save", cmd_bench_save, "  bench-save LEVEL [...]  time opening a level in the editor and saving it\n"},
    {"bench-analysis", cmd_bench_analysis,
     "  bench-analysis LEVEL [...]  time the editor's live analysis after edits\n"},
    {"bench-present", cmd_bench_present,
     "  bench-present [...]  time showing the picture in a window of another size\n"},
    {"drive", cmd_drive, "  drive SCRIPT [...]   run the whole program headless from a script of events\n"},
    {"monkey", cmd_monkey, "  monkey --seed S --events N [...]  random input storms, checked every frame\n"},
    {"history", cmd_history, "  history LEVEL [...]  list a level's earlier versions, or put one back\n"},
};

// Built at each call rather than kept as one literal, because the command lines come from the
// table and the column width from CELL.
std::string usage() {
    std::string text =
        "usage: zandrilo-tool COMMAND [ARGS...]\n"
        "\n"
        "commands:\n";
    for (const ToolCommand& c : COMMANDS) text += c.help;
    text +=
        "\n"
        "Columns are counted from 0, each " + std::to_string(CELL) + " world pixels wide. Wherever the\n"
        "tool names the player's column (check, solve, sim --from, the route picture),\n" +
        COLUMN_RULE_TEXT + ".\n"
        "\n"
        "Reports go to standard output; errors go to standard error, with the reason.\n"
        "On a terminal, long work (solve, check --solve, the benchmarks, monkey)\n"
        "shows one updating line of progress on standard error, and nothing when\n"
        "standard error is a file or a pipe.\n"
        "\n"
        "'zandrilo-tool COMMAND --help' explains a command; 'zandrilo-tool --version'\n"
        "prints the version.\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a command the short usage goes to standard error with status 2, whereas help that
    // was asked for goes to standard output with status 0. This test also guards the reads of argv
    // below.
    if (argc < 2) {
        std::fputs("usage: zandrilo-tool COMMAND [ARGS...]\nTry 'zandrilo-tool --help'.\n", stderr);
        return 2;
    }
    std::string command = argv[1];
    // Skips the program's name and the command: \"zandrilo-tool fmt a.json --check\" leaves
    // \"a.json\" and \"--check\". With a command alone the range is empty.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Handled ahead of the table, so a command named \"help\" there would never be reached. Only
    // the first argument is looked at; a --help after a command is left to that command.
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("zandrilo-tool %s\n", program_version());
        return 0;
    }
    for (const ToolCommand& c : COMMANDS)
        if (command == c.name) return c.run(args);
    // Reached only when no row matched, as each match returns from the loop.
    std::fprintf(stderr, "zandrilo-tool: unknown command '%s'\nTry 'zandrilo-tool --help'.\n",
                 command.c_str());
    return 2;
}
