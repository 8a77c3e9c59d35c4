// What the tool says and where: errors on stderr with their reason, output
// paths refused before any work, and progress on a terminal only.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tool_run.hpp"

extern char** environ;

namespace {

using tool_run::Result;

// Runs the tool with its standard error on a terminal of its own (a
// pseudo-terminal 200 columns wide) and its standard output on a pipe.
Result run_on_terminal(const std::vector<std::string>& words) {
    Result r;
    const char* tool = std::getenv("ZANDRILO_TOOL");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tool == nullptr || master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return r;
    }
    // Held open here too, so that reading the other end never fails while
    // the tool has not opened it yet or has closed it already.
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    winsize size{};
    size.ws_col = 200;
    size.ws_row = 50;
    ::ioctl(terminal, TIOCSWINSZ, &size);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, terminal, STDERR_FILENO);
    std::vector<std::string> args = {tool};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, tool, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    EXPECT_EQ(spawned, 0);
    // Both are read as they come: a full pipe or terminal would stop the tool.
    char buf[8192];
    for (bool out_open = spawned == 0; out_open;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {master, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) break;
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) r.err.append(buf, static_cast<std::size_t>(n));
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n > 0)
                r.out.append(buf, static_cast<std::size_t>(n));
            else
                out_open = false;
        }
    }
    int raw = 0;
    if (spawned == 0) ::waitpid(pid, &raw, 0);
    // The last bytes may still be passing through the terminal.
    for (pollfd p{master, POLLIN, 0}; ::poll(&p, 1, 200) > 0;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        r.err.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    ::close(terminal);
    ::close(master);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    return r;
}

struct ErrorCase {
    const char* command;
    std::vector<std::string> args;
    int status;
    std::string says;  // after "zandrilo-tool COMMAND: "
};

class ToolOutput : public tool_run::ToolTest {
protected:
    void SetUp() override {
        level = write("level.json", R"({"objects": [{"id": "spike", "gx": 9, "gy": 9}]})");
        other = write("other.json", R"({"objects": [{"id": "block", "gx": 5, "gy": 9}]})");
        listed = write("list.json", "[1]");
        script = write("script.txt", "1 quit\n");
        std::filesystem::create_directories(dir / "folder");
        std::filesystem::create_directories(dir / "folder.mp4");
        std::filesystem::create_directories(dir / "readonly");
        std::filesystem::permissions(dir / "readonly", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
    }
    // Each case prints its one line on stderr and nothing on stdout.
    void expect_errors(const std::vector<ErrorCase>& cases) {
        for (const ErrorCase& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.args));
            const Result r = run(c.command, c.args);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "zandrilo-tool " + std::string(c.command) + ": " + c.says + "\n");
        }
    }

    std::string level, other, listed, script;
    const std::string missing = path("missing.json");
    const std::string folder = path("folder");
};

TEST_F(ToolOutput, AnErrorIsOneLineOnStderrWithWhatFailedAndWhy) {
    const std::string no_such = ": cannot be read: No such file or directory";
    const std::vector<ErrorCase> cases = {
        {"sim", {missing}, 2, missing + no_such},
        {"sim", {level, "--settings", missing}, 2, missing + no_such},
        {"bench-play", {folder}, 2, folder + ": cannot be read: is a folder"},
        {"bench-play", {level, "--settings", folder}, 2, folder + ": cannot be read: is a folder"},
        {"bench-editor", {missing}, 2, missing + no_such},
        {"bench-save", {"/dev/null"}, 2, "/dev/null: cannot be read: is not a regular file"},
        {"bench-list", {missing}, 2, missing + no_such},
        {"bench-list", {level}, 2, level + ": cannot be read: is not a folder"},
        {"solve", {missing}, 2, missing + no_such},
        {"solve", {level, "--settings", missing}, 2, missing + no_such},
        {"solve", {listed}, 2, listed + ": cannot be read as a level: not a JSON object"},
        {"check", {missing}, 2, missing + no_such},
        {"fmt", {missing}, 1, missing + no_such},
        {"drive", {script, "--base", missing}, 2, "--base " + missing + " is not a folder"},
        {"monkey", {"--seed", "1", "--events", "1", "--base", missing}, 2, "--base " + missing + " is not a folder"},
        {"history", {level, "--base", missing}, 2, "--base " + missing + " is not a folder"},
        {"history", {"--deleted", "--base", missing}, 2, "--base " + missing + " is not a folder"},
    };
    expect_errors(cases);
}

// Checked before the work starts, however long it would be: the search of a
// thousand columns, a run of frames, a storm. Nothing is printed but the
// error, nothing is written, and the status is 2.
TEST_F(ToolOutput, AnOutputPathThatCannotBeWrittenIsRefusedBeforeTheWork) {
    const std::string long_level = (source_dir() / "bench/long_5000.json").string();
    const std::vector<ErrorCase> cases = {
        {"solve", {long_level, "--out", path("no/such/run.input")}, 2,
         path("no/such/run.input") + ": cannot be written: No such file or directory"},
        {"solve", {long_level, "--out", path("readonly/run.input")}, 2,
         path("readonly/run.input") + ": cannot be written: Permission denied"},
        {"solve", {long_level, "--out", folder}, 2, folder + ": cannot be written: is a folder"},
        {"solve", {long_level, "--out", level + "/run.input"}, 2,
         level + "/run.input: cannot be written: Not a directory"},
        {"solve", {long_level, "--picture", path("no/such/route.png")}, 2,
         path("no/such/route.png") + ": cannot be written: No such file or directory"},
        {"solve", {long_level, "--video", path("readonly/run.mp4")}, 2,
         path("readonly/run.mp4") + ": cannot be written: Permission denied"},
        {"sim", {level, "--video", path("folder.mp4")}, 2, path("folder.mp4") + ": cannot be written: is a folder"},
        {"sim", {level, "--shot", "3:" + path("no/such/three.png")}, 2,
         path("no/such/three.png") + ": cannot be written: No such file or directory"},
        {"sim", {level, "--shot", "1:" + path("one.png"), "--shot", "3:" + path("readonly/three.png")}, 2,
         path("readonly/three.png") + ": cannot be written: Permission denied"},
        {"drive", {script, "--shot", "1:" + path("readonly/one.png")}, 2,
         path("readonly/one.png") + ": cannot be written: Permission denied"},
        {"monkey", {"--seed", "1", "--events", "100", "--out", path("no/such/storm.txt")}, 2,
         path("no/such/storm.txt") + ": cannot be written: No such file or directory"},
    };
    expect_errors(cases);
    EXPECT_FALSE(std::filesystem::exists(path("one.png")));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "readonly"));
}

struct ProgressCase {
    const char* command;
    std::vector<std::string> args;
    std::string first;  // the first drawing, after "zandrilo-tool COMMAND: "
};

// On a terminal, long work keeps one line up to date: every drawing starts
// with a carriage return, none ends a line, and the last blanks it. The
// report on stdout is the same as without a terminal, where stderr stays
// empty.
TEST_F(ToolOutput, ProgressIsOneUpdatingLineOnATerminalAndNothingElsewhere) {
    const std::vector<ProgressCase> cases = {
        {"solve", {level}, "searching " + level + ", 0 s"},
        {"check", {"--solve", level, other}, "file 1 of 2, " + level},
        {"sim", {level, "--from", "3", "--frames", "5"}, "searching for a run to column 3, 0 s"},
        {"sim", {level, "--frames", "30", "--video", path("run.mp4")}, "video frame 1 of 30, "},
        {"bench-play", {level, "--frames", "30"}, "frame 1 of 30"},
        {"bench-editor", {level, "--frames", "5"}, "reading " + level + ", 0 s"},
        {"bench-list", {folder, "--frames", "5"}, "reading the folder and every file, 0 s"},
        {"bench-save", {level, "--saves", "1"}, "opening the level list, 0 s"},
        {"monkey", {"--seed", "3", "--events", "20", "--out", path("storm.txt")}, "frame 1 of 11"},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> words = {c.command};
        words.insert(words.end(), c.args.begin(), c.args.end());
        const Result terminal = run_on_terminal(words);
        const Result plain = run(c.command, c.args);
        EXPECT_EQ(terminal.status, plain.status);
        EXPECT_EQ(plain.err, "");
        EXPECT_EQ(terminal.lines.size(), plain.lines.size()) << terminal.out;
        const std::string first = "\rzandrilo-tool " + std::string(c.command) + ": " + c.first;
        EXPECT_EQ(terminal.err.rfind(first, 0), 0u) << testing::PrintToString(terminal.err);
        EXPECT_EQ(terminal.err.find('\n'), std::string::npos);
        const std::size_t blank = terminal.err.find_last_not_of(' ', terminal.err.size() - 2);
        EXPECT_TRUE(terminal.err.ends_with("\r") && blank != std::string::npos && terminal.err[blank] == '\r' &&
                    blank + 2 < terminal.err.size())
            << testing::PrintToString(terminal.err);
    }
}

}  // namespace
