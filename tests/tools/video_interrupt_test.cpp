// A video cut short by Ctrl+C or a SIGTERM leaves no temporary file, and one
// that a killed run left long ago is cleared by the next video there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

namespace fs = std::filesystem;

class VideoInterrupt : public tool_run::ToolTest {
protected:
    VideoInterrupt() { fs::create_directories(dir / "out"); }

    // Starts the tool as a terminal starts it: SIGINT and SIGTERM at their
    // defaults (a test runner may have started this process ignoring them,
    // and an ignored signal stays ignored across exec), its own home.
    pid_t start(const std::vector<std::string>& args) {
        const std::string home = dir.path().string();
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
        std::vector<char*> argv;
        const char* tool = std::getenv("ZANDRILO_TOOL");
        argv.push_back(const_cast<char*>(tool));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(tool, argv.data());
        ::_exit(127);
    }

    bool temp_file_there() const {
        for (const auto& e : fs::directory_iterator(dir / "out"))
            if (e.path().filename().string().find(".zandrilo-tmp-") != std::string::npos) return true;
        return false;
    }
};

TEST_F(VideoInterrupt, ASignalDuringAVideoRemovesItsTemporaryFile) {
    const std::string level = (source_dir() / "levels" / "grand_tour.json").string();
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        const pid_t pid = start({"solve", level, "--video", path("out/run.mp4")});
        ASSERT_GT(pid, 0);
        // Once the video is being written, the signal a terminal sends.
        bool writing = false;
        for (int i = 0; i < 6000 && !writing; ++i) {
            writing = temp_file_there();
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(writing) << "no video was being written";
        ASSERT_EQ(::kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the video ended before the signal came";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(names_in(dir / "out").empty());
    }
}

TEST_F(VideoInterrupt, AStaleTemporaryFileOfTheVideoIsCleared) {
    const fs::path stale = dir / "out" / ".run.mp4.zandrilo-tmp-Ab3dEf";
    write("out/.run.mp4.zandrilo-tmp-Ab3dEf", std::string(4096, 'v'));
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    const std::string level = write("empty.json", R"({"name": "Empty", "objects": []})");
    const tool_run::Result r = run("sim", {level, "--frames", "10", "--video", path("out/run.mp4")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in(dir / "out"), (std::set<std::string>{"run.mp4"}));
}

}  // namespace
