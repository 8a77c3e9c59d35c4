#include <cstdio>

#include "commands.hpp"

int cmd_bench_play(const std::vector<std::string>&) {
    std::fputs("zandrilo-tool: this command is not available yet\n", stderr);
    return 2;
}
