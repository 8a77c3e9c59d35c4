// The command lines of the program and of the tool, from anywhere (a file
// manager, a script, a typo): each input is split at its NUL bytes into the
// arguments. The program's parser reads them into one action; what it reads
// as a run is read the same again from the command line that says it
// plainly, and what it refuses is refused in one line. The tool's option
// reader, with every kind of option a command uses, accepts only values
// within their bounds and output names of their format.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command_options.hpp"
#include "fuzz_check.hpp"
#include "program/command_line.hpp"
#include "script/event_script.hpp"
#include "storage/level/object_list.hpp"

namespace {

std::vector<std::string> arguments_of(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0) args.push_back(current);
    return args;
}

bool same(const CommandLine& a, const CommandLine& b) {
    return a.action == b.action && a.base == b.base && a.record == b.record && a.level == b.level &&
           a.playtest == b.playtest && a.from == b.from;
}

void check_program(const std::vector<std::string>& args) {
    const CommandLine cl = parse_command_line(args);
    if (cl.action == CommandLine::Action::Error) {
        FUZZ_CHECK(!cl.error.empty(), "a refusal that says nothing");
        return;
    }
    if (cl.action != CommandLine::Action::Run) return;
    FUZZ_CHECK(!cl.playtest || cl.level, "--playtest without a level");
    FUZZ_CHECK(!cl.from || (cl.playtest && *cl.from >= 0 && *cl.from <= MAX_GRID_COORD),
               "a --from column out of range or without --playtest");
    FUZZ_CHECK(!cl.base || !cl.base->empty(), "an empty --base");
    FUZZ_CHECK(!cl.record || !cl.record->empty(), "an empty --record");
    // The same run, said plainly: every value after '=', the level after "--".
    std::vector<std::string> plain;
    if (cl.base) plain.push_back("--base=" + cl.base->string());
    if (cl.record) plain.push_back("--record=" + cl.record->string());
    if (cl.playtest) plain.push_back("--playtest");
    if (cl.from) plain.push_back("--from=" + std::to_string(*cl.from));
    if (cl.level) {
        plain.push_back("--");
        plain.push_back(cl.level->string());
    }
    FUZZ_CHECK(same(parse_command_line(plain), cl), "a run reads otherwise when said plainly");
}

void check_tool(const std::vector<std::string>& args) {
    bool flag = false;
    std::string text;
    std::optional<long long> number;
    long long frames = 0;
    std::optional<std::string> video;
    std::vector<ShotRequest> shots;
    std::vector<std::string> operands;
    CommandOptions options("fuzz", "help\n");
    options.operands("FILE", operands)
        .flag("--flag", flag)
        .text("--text", text)
        .number("--number", 1, "a whole number from 1", number)
        .frames("--frames", 0, frames)
        .output("--video", ".mp4", video)
        .value("--shot", shot_reader("--shot", shots));
    // The reader's messages are for people; the checks are on what it read.
    const int saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    const std::optional<int> status = options.parse(args);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(null);
    if (status) {
        FUZZ_CHECK(*status == 0 || *status == 2, "an exit status other than 0 or 2");
        return;
    }
    FUZZ_CHECK(!operands.empty(), "a command line without its FILE read as a run");
    FUZZ_CHECK(!number || *number >= 1, "a number below its least");
    FUZZ_CHECK(frames >= 0 && frames <= MAX_SCRIPT_FRAME, "frames out of range");
    FUZZ_CHECK(!video || has_ending(*video, ".mp4"), "a video named for another format");
    for (const ShotRequest& shot : shots) {
        FUZZ_CHECK(shot.frame >= 1 && shot.frame <= MAX_SCRIPT_FRAME, "a shot's frame out of range");
        FUZZ_CHECK(has_ending(shot.file, ".png"), "a picture named for another format");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // --help prints the help: not in the fuzzer's log.
    FUZZ_CHECK(std::freopen("/dev/null", "w", stdout) != nullptr, "no /dev/null for standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = arguments_of(data, size);
    check_program(args);
    check_tool(args);
    return 0;
}
