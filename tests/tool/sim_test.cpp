/*
 * Runs the sim command on small levels and checks the text it prints: one JSON object for each
 * frame, or a single line with --summary. Levels and input scripts are written into the test's
 * folder, passed as arguments, and the exit status, output lines and error text come back in a
 * Result. Frames count from 1, so frame f is lines[f - 1]. The expected numbers follow from a cube
 * that starts at x 120 and moves 10.4 a frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/tool_run.hpp"

namespace {

using tool_run::Result;

class SimTool : public tool_run::ToolTest {
protected:
    // Hides the base's run, so the base version has to be named in full.
    Result run(const std::vector<std::string>& args) { return ToolTest::run("sim", args); }
};

// Column 1000 is world x 60000. The default 3600 frames reach only 120 + 3600 * 10.4 = 37560, so
// neither a death nor the level's end cuts a run short.
const char* FAR = R"({"name": "far", "objects": [{"id": "block", "gx": 1000, "gy": -5}], "settings": {}})";

TEST_F(SimTool, PrintsEveryFrameAsCompactJsonInTheAgreedOrder) {
    Result r = run({write("empty.json", R"({"name": "e", "objects": []})"), "--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    // Compared as raw text, which also fixes the spacing and number forms such as 546.0 that
    // parsing would hide.
    EXPECT_EQ(r.lines[0],
              R"({"f":1,"state":"running","mode":"cube","px":130.4,"py":546.0,"vy":0.0,"angle":0.0,"grav":false,)"
              R"("ground":true,"used":false,"cam":-38.04,"ceil":[-1200,120],"dead_t":0,"done_t":0,"orbs":0,)"
              R"("portals":0,"trail":0})");
    // ordered_json keeps the keys as printed; plain json would sort them and hide a changed order.
    auto j = nlohmann::ordered_json::parse(r.lines[1]);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"f", "state", "mode", "px", "py", "vy", "angle", "grav", "ground", "used",
                                              "cam", "ceil", "dead_t", "done_t", "orbs", "portals", "trail"}));
    EXPECT_EQ(j["f"], 2);
}

TEST_F(SimTool, EmptyLevelCompletesAt24AndReturnsAt114) {
    Result r = run({write("empty.json", "{}")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 114u);
    for (int f = 1; f <= 114; ++f) {
        auto j = nlohmann::json::parse(r.lines[f - 1]);
        const char* state = f < 24 ? "running" : f < 114 ? "completed" : "returned";
        EXPECT_EQ(j["state"], state) << "frame " << f;
        if (f < 24 || f >= 114) continue;
        // Counts down from 90 in frame 24 to 90 - 89 = 1 in frame 113; the next frame hands back.
        EXPECT_EQ(j["done_t"], 90 - (f - 24));
    }
}

TEST_F(SimTool, EscapeEndsTheRunWithoutThatFramesUpdate) {
    // Comment and blank lines are allowed, and a further event may follow escape in the same
    // frame.
    const std::string script = "# leave early\n\n2 space_down\n3 escape\n3 space_up\n";
    Result r = run({write("far.json", FAR), "--input", write("esc.txt", script)});
    ASSERT_EQ(r.status, 0) << r.err;
    // Escape's own frame is still printed, but with the position of the frame before it.
    ASSERT_EQ(r.lines.size(), 3u);
    auto before = nlohmann::json::parse(r.lines[1]);
    auto last = nlohmann::json::parse(r.lines[2]);
    EXPECT_EQ(last["state"], "returned");
    EXPECT_EQ(last["px"], before["px"]);
    EXPECT_EQ(last["py"], before["py"]);
}

TEST_F(SimTool, DeathsAndRestartsShowInTheState) {
    const char* level = R"({"objects": [{"id": "block", "gx": 6, "gy": 9}, {"id": "block", "gx": 1000, "gy": -5}]})";
    Result r = run({write("block.json", level), "--frames", "80"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 80u);
    EXPECT_EQ(nlohmann::json::parse(r.lines[16])["state"], "running");
    auto death = nlohmann::json::parse(r.lines[17]);
    EXPECT_EQ(death["state"], "dead");
    EXPECT_EQ(death["dead_t"], 60);
    // 60 in frame 18 falls by one a frame: 60 - (77 - 18) = 1.
    EXPECT_EQ(nlohmann::json::parse(r.lines[76])["dead_t"], 1);
    auto restart = nlohmann::json::parse(r.lines[77]);
    EXPECT_EQ(restart["state"], "running");
    // The restart frame shows the bare start position; the first step to 130.4 comes a frame
    // later.
    EXPECT_EQ(restart["px"], 120.0);
    EXPECT_EQ(restart["cam"], 0.0);

    Result s = run({write("block.json", level), "--frames", "200", "--summary"});
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(s.lines.size(), 1u);
    // A round lasts 78 frames, so the deaths fall in frames 18, 96 and 174. Frame 200 lies within
    // the third death's wait, which the summary still calls running. The furthest x is 120 + 18 *
    // 10.4 = 307.2.
    EXPECT_EQ(s.lines[0], "still running after 200 frames; deaths 3; furthest x 307.2");
}

TEST_F(SimTool, SummaryOfACompletedLevel) {
    Result r = run({write("empty.json", "{}"), "--summary"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    // 120 + 24 * 10.4 = 369.6; only the start is compared, which leaves the decimals open.
    EXPECT_EQ(r.lines[0].rfind("completed at frame 24; deaths 0; furthest x 369.", 0), 0u) << r.lines[0];
}

TEST_F(SimTool, FrameCountLimitsTheRun) {
    const std::string level = write("far.json", FAR);
    // Zero is a valid count here and prints nothing, while a negative one is a usage error.
    EXPECT_EQ(run({level, "--frames", "0"}).lines.size(), 0u);
    EXPECT_EQ(run({level, "--frames", "7"}).lines.size(), 7u);
    EXPECT_EQ(run({level}).lines.size(), 3600u);
}

TEST_F(SimTool, MalformedScriptLinesAreErrorsWithTheirLineNumber) {
    const std::string level = write("far.json", FAR);
    const char* bad[] = {"0 space_down", "x space_down", "-1 space_down", "1.5 space_down", "3 jump",
                         "3",            "3 space_down extra", "3 SPACE_DOWN", "3 mouse"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // The bad line is the fourth: comment and blank lines count towards the reported number.
        const std::string script = write("bad.txt", std::string("# ok\n1 space_down\n\n") + line + "\n");
        Result r = run({level, "--input", script});
        EXPECT_EQ(r.status, 2);
        // An error late in the script still prevents the first frame from being printed.
        EXPECT_TRUE(r.lines.empty());
        EXPECT_NE(r.err.find("bad.txt:4:"), std::string::npos) << r.err;
    }
}

TEST_F(SimTool, UsageErrorsAndUnreadableFiles) {
    const std::string level = write("far.json", FAR);
    const std::vector<std::vector<std::string>> bad = {
        {},
        {(dir / "missing.json").string()},
        {level, "--input", (dir / "missing.txt").string()},
        {level, "--frames"},
        {level, "--frames", "many"},
        {level, "--frames", "-3"},
        {level, "--colour"},
        {level, level},
    };
    for (const auto& args : bad) {
        Result r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(SimTool, HostileLevelsRun) {
    // Wrong types, huge coordinates and text that is not JSON must all still run; only a level
    // file that cannot be read gives status 2.
    const char* levels[] = {
        R"({"objects": [{"id": "block", "gx": 1000000, "gy": -1000000}, {"id": 3}, [1], {"id": "spike", "gx": 1e308, "gy": 9}]})",
        R"({"objects": "none", "settings": [1]})",
        R"([1, 2, 3])",
        "not json at all",
    };
    for (const char* text : levels) {
        SCOPED_TRACE(text);
        Result r = run({write("hostile.json", text), "--frames", "300",
                        "--input", write("taps.txt", "1 space_down\n5 space_up\n9 mouse_down\n")});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.lines.empty());
    }
}

}  // namespace
