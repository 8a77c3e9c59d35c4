// Every command of the tool reads its arguments the same way: a usage error
// names the problem in one line of stderr and points to the command's help
// in a second, with exit status 2; --help prints the help on stdout with
// status 0.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tool_run.hpp"

namespace {

using tool_run::Result;

// Runs the tool's commands with good and bad argument lists and checks exit status, stdout and
// stderr. The cases go through run(), inherited from the ToolTest base, whose Result holds the
// three values compared. Two tests walk tables of faulty command lines, one asks for help in two
// positions, and the last shows that a well-formed command line can still fail on its file, with
// status 1 instead of 2. The fixture adds nothing to its base but the name the tests are grouped
// under.
class ToolUsage : public tool_run::ToolTest {};

// One faulty command line. first_line carries no newline: the test appends it together with the
// hint line, which it builds from command.
struct UsageErrorCase {
    const char* command;
    std::vector<std::string> args;
    const char* first_line;
};

// The test creates none of the files its cases name, yet stderr must match exactly. A command that
// tried to open a.json before judging its arguments would add or swap in another message and fail
// here.
TEST_F(ToolUsage, AUsageErrorNamesTheProblemThenPointsToTheHelp) {
    // Numeric cases sit just outside a limit: 5184001 is one past the top, and 0 fails for
    // bench-play, whose range starts at 1, while sim counts from 0. The case with the raw escape
    // byte expects it back as the four visible characters \x1b, so an argument cannot send control
    // codes to the terminal. "--seed -3" is reported as a bad value although --events is missing
    // too, so bad values come before missing options.
    const std::vector<UsageErrorCase> cases = {
        {"fmt", {}, "zandrilo-tool fmt: no FILE given"},
        {"fmt", {"a.json", "--frobnicate"}, "zandrilo-tool fmt: unknown option '--frobnicate'"},
        {"check", {}, "zandrilo-tool check: no FILE given"},
        {"check", {"--solve", "-x", "a.json"}, "zandrilo-tool check: unknown option '-x'"},
        {"sim", {}, "zandrilo-tool sim: no LEVEL given"},
        {"sim", {"a.json", "b.json"}, "zandrilo-tool sim: only one LEVEL, please"},
        {"sim", {"a.json", "--frames"}, "zandrilo-tool sim: --frames needs a value"},
        {"sim", {"a.json", "--frames", "-1"}, "zandrilo-tool sim: --frames needs a whole number of frames from 0 to 5184000, not '-1'"},
        {"drive", {"s.txt", "--frames", "5184001"},
         "zandrilo-tool drive: --frames needs a whole number of frames from 0 to 5184000, not '5184001'"},
        {"sim", {"a.json", "--shot", "0:x.png"},
         "zandrilo-tool sim: --shot needs FRAME:FILE.png with a frame from 1 to 5184000, not '0:x.png'"},
        {"bench-play", {"a.json", "--frames", "0"},
         "zandrilo-tool bench-play: --frames needs a whole number of frames from 1 to 5184000, not '0'"},
        {"bench-list", {}, "zandrilo-tool bench-list: no LEVELS_DIR given"},
        {"bench-list", {"--frames", "x", "dir"},
         "zandrilo-tool bench-list: --frames needs a whole number of frames from 1 to 5184000, not 'x'"},
        {"bench-editor", {"a.json", "b.json"}, "zandrilo-tool bench-editor: only one LEVEL, please"},
        {"drive", {"s.txt", "--shot", "3:"},
         "zandrilo-tool drive: --shot needs FRAME:FILE.png with a frame from 1 to 5184000, not '3:'"},
        {"drive", {"s.txt", "--shot", std::string("3\x1b[2J:a")},
         "zandrilo-tool drive: --shot needs FRAME:FILE.png with a frame from 1 to 5184000, not '3\\x1b[2J:a'"},
        {"drive", {"s.txt", "--base"}, "zandrilo-tool drive: --base needs a value"},
        {"monkey", {}, "zandrilo-tool monkey: --seed and --events are needed"},
        {"monkey", {"--seed", "-3"}, "zandrilo-tool monkey: --seed needs a whole number, not '-3'"},
        {"monkey", {"--seed", "1", "--events", "2", "x"}, "zandrilo-tool monkey: unknown argument 'x'"},
        {"monkey", {"--start", "odd"},
         "zandrilo-tool monkey: --start is shipped, empty, missing, hostile, readonly or badsettings"},
        {"solve", {"a.json", "--max-frames", "0"},
         "zandrilo-tool solve: --max-frames needs a whole number of frames from 1, not '0'"},
        {"solve", {"a.json", "--stats", "--bogus"}, "zandrilo-tool solve: unknown option '--bogus'"},
        // An output named for another format is refused, never written.
        {"solve", {"a.json", "--picture", "x.jpg"},
         "zandrilo-tool solve: --picture writes PNG files: give a name ending in .png, not 'x.jpg'"},
        {"solve", {"a.json", "--video", "x.avi"},
         "zandrilo-tool solve: --video writes MP4 files: give a name ending in .mp4, not 'x.avi'"},
        {"sim", {"a.json", "--video", "dir/.mp4"},
         "zandrilo-tool sim: --video writes MP4 files: give a name ending in .mp4, not 'dir/.mp4'"},
        {"sim", {"a.json", "--shot", "3:x.jpeg"},
         "zandrilo-tool sim: --shot writes PNG files: give a name ending in .png, not 'x.jpeg'"},
        {"drive", {"s.txt", "--shot", "3:shot.PNG.gif"},
         "zandrilo-tool drive: --shot writes PNG files: give a name ending in .png, not 'shot.PNG.gif'"},
    };
    // EXPECT checks let the loop go on after a failure, so one run shows all the broken cases.
    for (const UsageErrorCase& c : cases) {
        const Result r = run(c.command, c.args);
        EXPECT_EQ(r.status, 2) << c.first_line;
        // Stdout stays empty so that a program reading the tool's output through a pipe never
        // takes an error for data.
        EXPECT_EQ(r.out, "") << c.first_line;
        // The whole text is compared, so an extra line or a lost newline fails. For fmt without
        // arguments it is "zandrilo-tool fmt: no FILE given", a newline, "Try 'zandrilo-tool fmt
        // --help'." and a final newline.
        EXPECT_EQ(r.err, std::string(c.first_line) + "\nTry 'zandrilo-tool " + c.command + " --help'.\n");
    }
}

// With no valid command there is no command help to name, so the hint leaves the command out.
TEST_F(ToolUsage, NoCommandOrAnUnknownOnePointsToTheToolsHelp) {
    struct Case {
        // The command word comes first and its arguments follow; the list must not be empty,
        // because the loop calls front() and begin() + 1 on it.
        std::vector<std::string> words;
        std::string first_line;
    };
    // The "--fmt" case pins that a first word with dashes is still looked up as a command, not
    // read as an option.
    const std::vector<Case> cases = {
        {{""}, "usage: zandrilo-tool COMMAND [ARGS...]"},
        {{"frobnicate"}, "zandrilo-tool: unknown command 'frobnicate'"},
        {{"--fmt", "a.json"}, "zandrilo-tool: unknown command '--fmt'"},
    };
    for (const Case& c : cases) {
        // An empty command word stands for none: it is not quoted.
        const Result r = run(c.words.front(), {c.words.begin() + 1, c.words.end()});
        EXPECT_EQ(r.status, 2) << c.first_line;
        EXPECT_EQ(r.out, "") << c.first_line;
        EXPECT_EQ(r.err, c.first_line + "\nTry 'zandrilo-tool --help'.\n");
    }
}

// Help must win over whatever else is on the line: "x" need not exist as a file, and monkey gets
// --seed without the --events it otherwise demands, yet the status is 0.
TEST_F(ToolUsage, HelpGoesToStdoutWhereverItStands) {
    for (const char* command :
         {"fmt", "check", "sim", "solve", "bench-play", "bench-list", "bench-editor", "drive", "monkey"}) {
        // The one command without operands takes -h after an option.
        const std::vector<std::string> after = std::string(command) == "monkey"
                                                   ? std::vector<std::string>{"--seed", "1", "-h"}
                                                   : std::vector<std::string>{"x", "-h"};
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, after}) {
            const Result r = run(command, args);
            EXPECT_EQ(r.status, 0) << command;
            // rfind with position 0 can match at the very start alone, so this is a "starts with"
            // test that does not search the rest of the help. The space after the command stops a
            // longer command name from matching.
            EXPECT_EQ(r.out.rfind(std::string("usage: zandrilo-tool ") + command + " ", 0), 0u) << r.out;
            EXPECT_EQ(r.err, "") << command;
        }
    }
}

// Without the "--", the same "-h" would print the help with status 0.
TEST_F(ToolUsage, TwoDashesEndTheOptions) {
    // After "--", "-h" is a file name like any other.
    const Result r = run("fmt", {"--", "-h"});
    // Status 1 marks a file that failed after the arguments were accepted, as opposed to 2 for a
    // usage error.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The end of the message is the system's own text for a missing file, so the test relies on
    // there being no file called "-h" where the tool runs.
    EXPECT_EQ(r.err, "zandrilo-tool fmt: -h: cannot be read: No such file or directory\n");
}

}  // namespace
