#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What `zandrilo` was asked to do by its command line.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // --base DIR: the folder treated as the program's own.
    std::optional<std::filesystem::path> base;
    // --record FILE: where the session's events are written.
    std::optional<std::filesystem::path> record;
    // LEVEL: a level file to open in the editor at once, wherever it lives.
    std::optional<std::filesystem::path> level;
    // --playtest: play LEVEL at once (leaving goes to its editor).
    bool playtest = false;
    // --from COLUMN: start that play-test where the solver's run reaches COLUMN.
    std::optional<int> from;
    // For Action::Error: what was wrong, in one line.
    std::string error;
};

// Options are `--base DIR`, `--record FILE`, `--from COLUMN` (each also as
// --NAME=VALUE, each at most once), `--playtest`, `--help` and `--version`,
// and one LEVEL file; the first --help or --version wins over whatever
// follows it. --playtest needs a LEVEL, and --from needs --playtest.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The text `zandrilo --help` prints.
extern const char* const PROGRAM_HELP;
