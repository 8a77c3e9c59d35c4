#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/image.hpp"
#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

class DriveTool : public tool_run::ToolTest {
protected:
    DriveTool() {
        std::filesystem::create_directories(dir / "base" / "levels");
        base = path("base");
    }
    std::string base;
};

TEST_F(DriveTool, RunsToTheLastScriptedFrameAndWritesTheShotsItReached) {
    std::string script = write("s.txt", "# a session\n1 move 10 10\n4 key Escape\n");
    auto r = run("drive", {script, "--base", base, "--shot", "4:" + path("four.png"), "--shot", "5:" + path("five.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("five.png"), std::string::npos) << r.err;
    auto shot = load_image(path("four.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
    EXPECT_FALSE(std::filesystem::exists(path("five.png")));

    r = run("drive", {script, "--base", base, "--frames", "5", "--shot", "5:" + path("five.png")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(path("five.png")));
}

TEST_F(DriveTool, AQuitEndsTheRunAsTheProgramDoes) {
    std::string script = write("s.txt", "2 quit\n");
    auto r = run("drive", {script, "--base", base, "--shot", "1:" + path("one.png"), "--shot", "2:" + path("two.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::exists(path("one.png")));
    EXPECT_FALSE(std::filesystem::exists(path("two.png")));
}

// After a quit the script goes on with a new program on the same folder,
// as a user starting it again, and as a storm's printed script needs: the
// close kept the edit, and the new program starts on the title screen.
TEST_F(DriveTool, FramesAfterAQuitRunANewProgramOnTheSameFolder) {
    const std::string level = base + "/levels/level1.json";
    std::ofstream(level) << "{\"name\": \"L\", \"objects\": []}";
    // A block at cell (3, 9) and the close; then the new program's frames, a
    // key and a click on the title screen.
    std::string script = write("s.txt",
                               "1 move 280 510\n2 down left\n3 up left\n4 quit\n5 key a\n"
                               "6 move 550 420\n7 down left\n8 up left\n");
    auto r = run("drive", {script, "--base", base, "--open", level, "--shot", "4:" + path("four.png"), "--shot",
                           "5:" + path("five.png"), "--shot", "8:" + path("eight.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("four.png: the program was closed in it"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("four.png")));
    EXPECT_TRUE(std::filesystem::exists(path("five.png")));
    EXPECT_TRUE(std::filesystem::exists(path("eight.png")));
    const std::string text = read_bytes(level);
    EXPECT_NE(text.find("\"gx\": 3"), std::string::npos) << text;
}

struct UsageCase {
    std::vector<std::string> args;
    const char* says;
};

TEST_F(DriveTool, BadScriptsAndUsageAreErrorsWithStatusTwo) {
    std::string good = write("good.txt", "1 quit\n");
    std::string bad = write("bad.txt", "1 move 1 1\n\n3 press x\n");
    const std::vector<UsageCase> cases = {
        {{bad}, "bad.txt:3: unknown event 'press'"},
        {{}, "no SCRIPT"},
        {{good, "--frames", "x"}, "--frames"},
        {{good, "--shot", "0:a.png"}, "--shot"},
        {{good, "--wat"}, "unknown option"},
        {{path("missing.txt")}, "cannot read"},
    };
    for (const UsageCase& c : cases) {
        auto r = run("drive", c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
