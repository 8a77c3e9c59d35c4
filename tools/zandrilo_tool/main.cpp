// zandrilo-tool: level files and play-tests from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/version.hpp"
#include "commands.hpp"

namespace {

const char* USAGE =
    "usage: zandrilo-tool COMMAND [ARGS...]\n"
    "\n"
    "commands:\n"
    "  fmt FILE...          rewrite level files in the program's own form\n"
    "  check FILE...        report problems a level designer would want to know of\n"
    "  sim LEVEL [...]      play a level headless and print every frame's state\n"
    "  solve LEVEL [...]    find a run that completes a level, or where every run ends\n"
    "  bench-play LEVEL [...]  time play-test frames against a full-screen blend\n"
    "  bench-list DIR [...] time opening and scrolling the level list on a folder\n"
    "  bench-editor LEVEL [...]  time level-editor frames against a full-screen blend\n"
    "  bench-save LEVEL [...]  time opening a level in the editor and saving it\n"
    "  drive SCRIPT [...]   run the whole program headless from a script of events\n"
    "  monkey --seed S --events N [...]  random input storms, checked every frame\n"
    "\n"
    "'zandrilo-tool COMMAND --help' explains a command; 'zandrilo-tool --version'\n"
    "prints the version.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("zandrilo-tool %s\n", program_version());
        return 0;
    }
    if (command == "fmt") return cmd_fmt(args);
    if (command == "check") return cmd_check(args);
    if (command == "sim") return cmd_sim(args);
    if (command == "solve") return cmd_solve(args);
    if (command == "bench-play") return cmd_bench_play(args);
    if (command == "bench-list") return cmd_bench_list(args);
    if (command == "bench-editor") return cmd_bench_editor(args);
    if (command == "bench-save") return cmd_bench_save(args);
    if (command == "drive") return cmd_drive(args);
    if (command == "monkey") return cmd_monkey(args);
    std::fprintf(stderr, "zandrilo-tool: unknown command '%s'\n\n%s", command.c_str(), USAGE);
    return 2;
}
