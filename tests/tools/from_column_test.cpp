// `sim --from COLUMN`: the play-test started where the solver's run first
// reaches a column, in the very state that run has there.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/line_form.hpp"
#include "support/tool_run.hpp"

namespace {

using Json = nlohmann::ordered_json;

class FromColumn : public tool_run::ToolTest {
protected:
    // A frame's line without its frame number: the state alone.
    static Json state_of(const std::string& line) {
        Json j = Json::parse(line);
        j.erase("f");
        j.erase("from");
        j.erase("start");
        return j;
    }
};

TEST_F(FromColumn, TheStartIsTheSolversRunASecondBeforeItsFirstFrameThere) {
    struct Case {
        const char* level;
        int column;
    } cases[] = {{"first_steps", 20}, {"first_steps", 40}, {"first_steps", 41}, {"wave_tunnel", 30},
                 {"gravity_garden", 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " from " + std::to_string(c.column));
        const std::string level = (source_dir() / "levels" / (std::string(c.level) + ".json")).string();
        tool_run::Result from = run("sim", {level, "--from", std::to_string(c.column), "--frames", "0"});
        ASSERT_EQ(from.status, 0) << from.err;
        ASSERT_EQ(from.lines.size(), 1u);
        const Json start = Json::parse(from.lines[0]);
        ASSERT_EQ(start["f"], 0);
        const long long frame = start["from"].get<long long>();
        ASSERT_GT(frame, 0);

        const std::string script = path(std::string(c.level) + ".txt");
        ASSERT_EQ(run("solve", {level, "--out", script}).status, 0);
        const long long reached = frame + 60;
        const tool_run::Result replay = run("sim", {level, "--input", script, "--frames", std::to_string(reached)});
        ASSERT_EQ(replay.status, 0) << replay.err;
        ASSERT_EQ(replay.lines.size(), static_cast<std::size_t>(reached));
        EXPECT_EQ(state_of(from.lines[0]), state_of(replay.lines[static_cast<std::size_t>(frame - 1)]));
        // A second on, the box's right edge (px + 54) reaches the column for
        // the first time.
        const auto right_edge = [&](long long f) {
            return Json::parse(replay.lines[static_cast<std::size_t>(f - 1)])["px"].get<double>() + 54;
        };
        EXPECT_GE(right_edge(reached), c.column * 60 + 1);
        EXPECT_LT(right_edge(reached - 1), c.column * 60 + 1);
        EXPECT_EQ(start["start"], "run");
        const int start_column = static_cast<int>(start["px"].get<double>() + 53) / 60;
        const tool_run::Result summary = run("sim", {level, "--from", std::to_string(c.column), "--frames", "0",
                                                     "--summary"});
        ASSERT_FALSE(summary.lines.empty());
        EXPECT_EQ(summary.lines[0], "starts in column " + std::to_string(start_column) +
                                        ", 60 frames before the run reaches column " + std::to_string(c.column) +
                                        ", in its state at frame " + std::to_string(frame));
    }
}

TEST_F(FromColumn, ADeathRestartsWhereTheRunStarted) {
    const std::string level = (source_dir() / "levels" / "first_steps.json").string();
    // With no input the player dies ahead and comes back, as often as it dies.
    const tool_run::Result r = run("sim", {level, "--from", "20", "--frames", "400"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json start = state_of(r.lines[0]);
    int restarts = 0;
    for (std::size_t i = 1; i < r.lines.size(); ++i) {
        if (Json::parse(r.lines[i - 1])["state"] != "dead" || Json::parse(r.lines[i])["state"] != "running") continue;
        EXPECT_EQ(state_of(r.lines[i]), start) << "line " << i;
        ++restarts;
    }
    EXPECT_GE(restarts, 2);
}

// Past a wall the whole height of the course no run gets: the level's start
// state, moved past the wall, in the lowest free cell there.
TEST_F(FromColumn, PastABrokenSectionItStartsInTheLevelsStartState) {
    struct Case {
        int wall;
        std::vector<int> blocks_in_row_9;  // columns
        int from;
        double px;
        double py;
        int column;
    } cases[] = {
        {10, {}, 12, 660, 546, 11},        // the level's start moved past the wall
        {20, {}, 30, 1260, 546, 21},       // a second before 30 is in the wall
        {20, {21}, 30, 1260, 486, 21},     // on the block after the wall
        {20, {}, 40, 1723, 546, 29},       // far enough on: a second before 40
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wall " + std::to_string(c.wall) + " from " + std::to_string(c.from));
        Json objects = Json::array();
        for (int gy = 0; gy < 10; ++gy) objects.push_back({{"id", "block"}, {"gx", c.wall}, {"gy", gy}});
        for (int gx : c.blocks_in_row_9) objects.push_back({{"id", "block"}, {"gx", gx}, {"gy", 9}});
        objects.push_back({{"id", "block"}, {"gx", 60}, {"gy", 9}});
        const std::string level = write("wall.json", Json{{"name", "Wall"}, {"objects", objects}}.dump());
        const std::string from = std::to_string(c.from);
        const tool_run::Result summary = run("sim", {level, "--from", from, "--frames", "1", "--summary"});
        ASSERT_FALSE(summary.lines.empty());
        EXPECT_EQ(summary.lines[0], "no run reaches column " + from + " alive (every run ends by column " +
                                        std::to_string(c.wall) + "): starts in column " + std::to_string(c.column) +
                                        " in the level's start state");
        const tool_run::Result r = run("sim", {level, "--from", from, "--frames", "1"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(r.lines.size(), 2u) << r.out;
        const Json start = Json::parse(r.lines[0]);
        EXPECT_FALSE(start.contains("from"));
        EXPECT_EQ(start["start"], "level");
        EXPECT_EQ(start["state"], "running");
        EXPECT_EQ(start["mode"], "cube");
        EXPECT_EQ(start["grav"], false);
        EXPECT_EQ(start["px"].get<double>(), c.px);
        EXPECT_EQ(start["py"].get<double>(), c.py);
        EXPECT_EQ(Json::parse(r.lines[1])["state"], "running");
    }
}

// A run is in the column of its box's right edge in every command: a wall in
// column 17 is where the runs end for solve, check --solve and sim --from.
TEST_F(FromColumn, EveryCommandNamesTheWallsColumn) {
    Json objects = Json::array();
    for (int gy = 0; gy < 10; ++gy) objects.push_back({{"id", "block"}, {"gx", 17}, {"gy", gy}});
    const std::string level = write("wall17.json", Json{{"name", "Wall"}, {"objects", objects}}.dump());
    const std::string ends = "no way through: every run ends by column 17; deaths at block (17, ";
    const tool_run::Result solve = run("solve", {level});
    ASSERT_EQ(solve.lines.size(), 1u) << solve.out;
    EXPECT_EQ(solve.lines[0].rfind(ends, 0), 0u) << solve.lines[0];
    const tool_run::Result check = run("check", {level, "--solve"});
    ASSERT_FALSE(check.lines.empty());
    EXPECT_EQ(check.lines.back().rfind("  solve: " + ends, 0), 0u) << check.out;
    const tool_run::Result from = run("sim", {level, "--from", "17", "--frames", "0", "--summary"});
    ASSERT_FALSE(from.lines.empty());
    EXPECT_NE(from.lines[0].find("(every run ends by column 17)"), std::string::npos) << from.out;
}

// Two blocks two million columns apart: the coordinates span all of that,
// the level's objects hardly anything. --from searches only as far as its
// column; solve and check --solve stop at a bound drawn from the objects
// and say so, rather than searching millions of frames.
TEST_F(FromColumn, SearchesGoAsFarAsTheColumnOrTheObjectsExtent) {
    const std::string level = write("far.json", R"({"name": "Far", "objects": [)"
                                                R"({"id": "block", "gx": -1000000, "gy": 9},)"
                                                R"({"id": "block", "gx": 1000000, "gy": 9}]})");
    const tool_run::Result from = run("sim", {level, "--from", "5", "--frames", "0"});
    ASSERT_EQ(from.status, 0) << from.err;
    ASSERT_EQ(from.lines.size(), 1u);
    EXPECT_EQ(Json::parse(from.lines[0])["state"], "running");

    // From the start (column 2) to the far block, counted as 200 columns,
    // and on to the end wall 7 columns past it.
    const std::string stopped = "the search stopped after {n} frames, twice the level's extent of 207 columns (each "
                                "empty stretch counted as at most 200): runs are still going at column {n}";
    const tool_run::Result solve = run("solve", {level});
    EXPECT_EQ(solve.status, 1) << solve.err;
    ASSERT_EQ(solve.lines.size(), 1u) << solve.out;
    EXPECT_TRUE(line_form::match(solve.lines[0], stopped)) << solve.lines[0];
    const tool_run::Result check = run("check", {level, "--solve"});
    EXPECT_EQ(check.status, 1) << check.err;
    ASSERT_FALSE(check.lines.empty());
    EXPECT_TRUE(line_form::match(check.lines.back(), "  solve: " + stopped)) << check.out;
}

}  // namespace
