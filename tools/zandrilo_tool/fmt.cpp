#include <cstdio>

#include "commands.hpp"

int cmd_fmt(const std::vector<std::string>&) {
    std::fputs("zandrilo-tool: this command is not available yet\n", stderr);
    return 2;
}
