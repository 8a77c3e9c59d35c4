// Where solve, sim and drive write their outputs, and what they say of it:
// a symbolic link is followed by every output alike (the file it leads to
// replaced whole, the link kept), a link to nothing is refused before any
// work, and each file written is named on a line.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

namespace fs = std::filesystem;

class OutputNames : public tool_run::ToolTest {
protected:
    OutputNames() {
        fs::create_directories(dir / "base" / "levels");
        fs::create_directories(dir / "links");
        fs::create_directories(dir / "real");
        level = write("level.json", R"({"name": "L", "objects": [{"id": "spike", "gx": 12, "gy": 9}]})");
        script = write("script.txt", "1 move 10 10\n3 move 20 20\n");
    }

    struct Case {
        const char* what;
        const char* file;  // the name of the link and of the file it leads to
        std::string command;
        std::vector<std::string> args;  // OUT stands for the link
    };
    std::vector<Case> cases() const {
        return {
            {"solve --out", "run.txt", "solve", {level, "--out", "OUT"}},
            {"solve --picture", "route.png", "solve", {level, "--picture", "OUT"}},
            {"solve --video", "run.mp4", "solve", {level, "--video", "OUT"}},
            {"sim --shot", "frame.png", "sim", {level, "--frames", "3", "--summary", "--shot", "2:OUT"}},
            {"sim --video", "sim.mp4", "sim", {level, "--frames", "3", "--video", "OUT"}},
            {"drive --shot", "screen.png", "drive", {script, "--base", path("base"), "--shot", "2:OUT"}},
        };
    }

    static std::vector<std::string> with_out(std::vector<std::string> args, const std::string& out) {
        for (std::string& a : args) {
            if (a == "OUT") a = out;
            if (a == "2:OUT") a = "2:" + out;
        }
        return args;
    }

    std::string level;
    std::string script;
};

TEST_F(OutputNames, ALinkIsFollowedAndTheFileItLeadsToReplaced) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const fs::path link = dir / "links" / c.file;
        const fs::path target = dir / "real" / c.file;
        write(std::string("real/") + c.file, "old");
        fs::create_symlink(target, link);
        const tool_run::Result r = run(c.command, with_out(c.args, link.string()));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), target);
        EXPECT_GT(fs::file_size(target), 3u);
        // Nothing beside either: no temporary file, no second copy.
        EXPECT_EQ(names_in(dir / "links"), std::set<std::string>{c.file});
        EXPECT_EQ(names_in(dir / "real"), std::set<std::string>{c.file});
        fs::remove(link);
        fs::remove(target);
    }
}

TEST_F(OutputNames, ALinkToNothingIsRefusedBeforeTheWork) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const fs::path link = dir / "links" / c.file;
        fs::create_symlink(dir / "real" / "gone", link);
        const tool_run::Result r = run(c.command, with_out(c.args, link.string()));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(link.string() + ": cannot be written: is a link to nothing"), std::string::npos) << r.err;
        EXPECT_TRUE(names_in(dir / "real").empty());
        fs::remove(link);
    }
}

TEST_F(OutputNames, EachFileWrittenIsNamed) {
    const tool_run::Result solve = run("solve", {level, "--out", path("run.txt"), "--picture", path("Route.PNG"),
                                                 "--video", path("run.mp4")});
    ASSERT_EQ(solve.status, 0) << solve.err;
    ASSERT_EQ(solve.lines.size(), 4u) << solve.out;
    EXPECT_EQ(solve.lines[1], "wrote the run to " + path("run.txt"));
    EXPECT_EQ(solve.lines[2], "wrote a picture of the run to " + path("Route.PNG"));
    EXPECT_EQ(solve.lines[3], "wrote a video of the run to " + path("run.mp4"));

    const tool_run::Result summary =
        run("sim", {level, "--frames", "3", "--summary", "--shot", "2:" + path("two.png")});
    ASSERT_EQ(summary.status, 0) << summary.err;
    ASSERT_EQ(summary.lines.size(), 2u) << summary.out;
    EXPECT_EQ(summary.lines[1], "wrote frame 2 to " + path("two.png"));
    // With the frame lines on standard output, the note goes to standard error.
    const tool_run::Result frames = run("sim", {level, "--frames", "3", "--shot", "2:" + path("two.png")});
    ASSERT_EQ(frames.status, 0) << frames.err;
    EXPECT_EQ(frames.lines.size(), 3u);
    EXPECT_EQ(frames.err, "zandrilo-tool sim: wrote frame 2 to " + path("two.png") + "\n");
}

}  // namespace
