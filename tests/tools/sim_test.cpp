/*
 * Runs the sim command on small levels and input scripts written into the test's own folder, then
 * checks the exit status, the lines on standard output and the error text. Without --summary each
 * line of output is one frame as JSON, so lines[i] holds frame i + 1 and many checks count frames
 * by index. The tests pin the exact text and key order, the timing of completion, death and
 * return, the replay of scripted input, and the refusal of bad arguments and scripts.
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
    // Hides the two-argument run of the base, so the call must be qualified: an unqualified one
    // would find only this overload and not compile.
    Result run(const std::vector<std::string>& args) { return ToolTest::run("sim", args); }
};

// The distant block keeps the level from completing, so a run on it ends only by Escape or by the
// frame limit.
const char* FAR = R"({"name": "far", "objects": [{"id": "block", "gx": 1000, "gy": -5}], "settings": {}})";

// The first line is compared as text, which also fixes the spacing and number format: 546.0 must
// keep its decimal, and whole counters have none.
TEST_F(SimTool, PrintsEveryFrameAsCompactJsonInTheAgreedOrder) {
    Result r = run({write("empty.json", R"({"name": "e", "objects": []})"), "--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0],
              R"({"f":1,"state":"running","mode":"cube","px":130.4,"py":546.0,"vy":0.0,"angle":0.0,"grav":false,)"
              R"("ground":true,"used":false,"cam":-38.04,"ceil":[-1200,120],"dead_t":0,"done_t":0,"orbs":0,)"
              R"("portals":0,"trail":0})");
    // ordered_json keeps the keys in the order they were read; plain nlohmann::json would sort
    // them and hide a change of order.
    auto j = nlohmann::ordered_json::parse(r.lines[1]);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"f", "state", "mode", "px", "py", "vy", "angle", "grav", "ground", "used",
                                              "cam", "ceil", "dead_t", "done_t", "orbs", "portals", "trail"}));
    EXPECT_EQ(j["f"], 2);
}

// No --frames is given, so the run has to end by itself. The completed state lasts for frames 24
// to 113, and frame 114 still prints a line, now as returned.
TEST_F(SimTool, EmptyLevelCompletesAt24AndReturnsAt114) {
    Result r = run({write("empty.json", "{}")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 114u);
    for (int f = 1; f <= 114; ++f) {
        auto j = nlohmann::ordered_json::parse(r.lines[f - 1]);
        const char* state = f < 24 ? "running" : f < 114 ? "completed" : "returned";
        EXPECT_EQ(j["state"], state) << "frame " << f;
        if (f < 24 || f >= 114) continue;
        // The countdown starts at 90 in frame 24 and stands at 1 in frame 113, the last one
        // checked.
        EXPECT_EQ(j["done_t"], 90 - (f - 24));
    }
}

// Frame 3 still gets its line, but with the position of frame 2, since Escape ends the run before
// the cube moves. The comment and the blank line in the script must be skipped.
TEST_F(SimTool, EscapeEndsTheRunWithoutThatFramesUpdate) {
    const std::string script = "# leave early\n\n2 key Space\n3 key Escape\n3 keyup Space\n";
    Result r = run({write("far.json", FAR), "--input", write("esc.txt", script)});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    auto before = nlohmann::ordered_json::parse(r.lines[1]);
    auto last = nlohmann::ordered_json::parse(r.lines[2]);
    EXPECT_EQ(last["state"], "returned");
    EXPECT_EQ(last["px"], before["px"]);
    EXPECT_EQ(last["py"], before["py"]);
}

TEST_F(SimTool, DeathsAndRestartsShowInTheState) {
    // The near block kills the cube; the far one keeps the level from completing during the 200
    // frames.
    const char* level = R"({"objects": [{"id": "block", "gx": 6, "gy": 9}, {"id": "block", "gx": 1000, "gy": -5}]})";
    Result r = run({write("block.json", level), "--frames", "80"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 80u);
    EXPECT_EQ(nlohmann::ordered_json::parse(r.lines[16])["state"], "running");
    // Index 17 is frame 18. The count runs from 60 there to 1 in frame 77, and frame 78 is the
    // restart, back at x 120.
    auto death = nlohmann::ordered_json::parse(r.lines[17]);
    EXPECT_EQ(death["state"], "dead");
    EXPECT_EQ(death["dead_t"], 60);
    EXPECT_EQ(nlohmann::ordered_json::parse(r.lines[76])["dead_t"], 1);
    auto restart = nlohmann::ordered_json::parse(r.lines[77]);
    EXPECT_EQ(restart["state"], "running");
    EXPECT_EQ(restart["px"], 120.0);
    EXPECT_EQ(restart["cam"], 0.0);

    Result s = run({write("block.json", level), "--frames", "200", "--summary"});
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(s.lines.size(), 1u);
    // A restart comes 60 frames after a death and the next death 18 frames later, so deaths fall
    // in frames 18, 96 and 174. The furthest x is 120 + 18 * 10.4 = 307.2.
    EXPECT_EQ(s.lines[0], "still running after 200 frames; deaths 3; furthest x 307.2");
}

// The summary is for people: its x is rounded to one decimal, while the
// frame lines, for programs, keep the exact double.
TEST_F(SimTool, SummaryOfACompletedLevel) {
    Result r = run({write("empty.json", "{}"), "--summary"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], "completed at frame 24; deaths 0; furthest x 369.6");

    // Reuses the level file written for the first run. The expected value carries the rounding
    // error of 24 added steps, so a px rounded to 369.6 would fail here.
    Result frames = run({path("empty.json"), "--frames", "24"});
    ASSERT_EQ(frames.lines.size(), 24u);
    EXPECT_EQ(nlohmann::ordered_json::parse(frames.lines.back())["px"], 369.59999999999985) << frames.lines.back();
}

TEST_F(SimTool, FrameCountLimitsTheRun) {
    const std::string level = write("far.json", FAR);
    EXPECT_EQ(run({level, "--frames", "0"}).lines.size(), 0u);
    EXPECT_EQ(run({level, "--frames", "7"}).lines.size(), 7u);
    // With no --frames, a level that does not end stops after 3600 frames.
    EXPECT_EQ(run({level}).lines.size(), 3600u);
}

TEST_F(SimTool, MalformedScriptLinesAreErrorsWithTheirLineNumber) {
    const std::string level = write("far.json", FAR);
    const char* bad[] = {"0 key Space", "x key Space",         "-1 key Space",       "1.5 key Space",
                         "3 jump",      "3",                   "3 key Space extra",  "3 key space",
                         "3 down",      "3 space_down extra",  "3 SPACE_DOWN",       "3 mouse"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // The comment and the blank line count too, which puts the bad line at number 4. The valid
        // press before it must not lead to any frame being printed.
        const std::string script = write("bad.txt", std::string("# ok\n1 key Space\n\n") + line + "\n");
        Result r = run({level, "--input", script});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_NE(r.err.find("bad.txt:4:"), std::string::npos) << r.err;
    }
}

// Scripts written in the older words play exactly as the same presses in
// `drive`'s event lines, and the events a play-test has no use for change
// nothing. The level makes every press count: a jump, an orb in the air and
// Escape at the end.
TEST_F(SimTool, OldWordsAndDriveLinesReplayToTheSameFrames) {
    const std::string level = write("orbs.json", R"({"objects": [
        {"id": "yelloworb", "gx": 9, "gy": 6}, {"id": "spike", "gx": 12, "gy": 9},
        {"id": "pinkorb", "gx": 16, "gy": 7}, {"id": "block", "gx": 60, "gy": 9}]})");
    const std::string old_words =
        "# presses by every control\n"
        "5 space_down\n9 space_up\n20 up_down\n21 up_up\n30 mouse_down\n31 mouse_up\n"
        "33 space_down\n33 space_up\n80 escape\n";
    const std::string drive_lines =
        "# presses by every control\n"
        "5 key Space\n9 keyup Space\n20 key Up\n21 keyup Up\n30 down left\n31 up left\n"
        "33 key Space\n33 keyup Space\n80 key Escape\n";
    // The same presses mixed with typing, wheel, right button and modifier events. Even the quit
    // in frame 25 must not end the run, as the reference goes on to frame 80.
    const std::string with_others =
        "1 move 300 200\n1 hold ctrl\n2 key a\n2 text a\n2 keyup a\n"
        "5 key Space\n5 text \\s\n9 keyup Space\n12 wheel 3\n14 down right\n15 up right\n"
        "20 key Up\n21 keyup Up\n22 release ctrl\n25 quit\n30 down left\n31 up left\n"
        "33 key Space\n33 keyup Space\n40 key Return\n40 key #1234\n80 key Escape\n";
    Result reference = run({level, "--input", write("old.txt", old_words)});
    ASSERT_EQ(reference.status, 0) << reference.err;
    // The presses did something: the run ends at the Escape, and it went
    // through the air.
    ASSERT_EQ(reference.lines.size(), 80u);
    EXPECT_EQ(nlohmann::ordered_json::parse(reference.lines.back())["state"], "returned");
    bool airborne = false;
    for (const std::string& line : reference.lines) airborne = airborne || !nlohmann::ordered_json::parse(line)["ground"];
    EXPECT_TRUE(airborne);
    for (const std::string& script : {drive_lines, with_others}) {
        SCOPED_TRACE(script);
        Result r = run({level, "--input", write("new.txt", script)});
        ASSERT_EQ(r.status, 0) << r.err;
        // Whole lines are compared as text, so the smallest difference in any frame's numbers
        // fails.
        EXPECT_EQ(r.lines, reference.lines);
    }
}

TEST_F(SimTool, UsageErrorsAndUnreadableFiles) {
    const std::string level = write("far.json", FAR);
    // In order: no level, a missing level, a missing script, an option without its value, a count
    // that is no number, a negative count, an unknown option and a second level.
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

// Wrong types, huge coordinates and even text that is not JSON must still give status 0 and at
// least one frame. How many frames follow is left open.
TEST_F(SimTool, HostileLevelsRun) {
    const char* levels[] = {
        R"({"objects": [{"id": "block", "gx": 1000000, "gy": -1000000}, {"id": 3}, [1], {"id": "spike", "gx": 1e308, "gy": 9}]})",
        R"({"objects": "none", "settings": [1]})",
        R"([1, 2, 3])",
        "not json at all",
    };
    for (const char* text : levels) {
        SCOPED_TRACE(text);
        Result r = run({write("hostile.json", text), "--frames", "300",
                        "--input", write("taps.txt", "1 key Space\n5 keyup Space\n9 down left\n")});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.lines.empty());
    }
}

}  // namespace
