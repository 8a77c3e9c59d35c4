// `sim --from COLUMN`: the play-test started where the solver's run first
// reaches a column, in the very state that run has there.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
        return j;
    }
};

TEST_F(FromColumn, TheStartIsTheSolversRunReplayedToItsFirstFrameThere) {
    struct Case {
        const char* level;
        int column;
    } cases[] = {{"first_steps", 20}, {"first_steps", 41}, {"wave_tunnel", 30}, {"gravity_garden", 25}};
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
        const tool_run::Result replay = run("sim", {level, "--input", script, "--frames", std::to_string(frame)});
        ASSERT_EQ(replay.status, 0) << replay.err;
        ASSERT_EQ(replay.lines.size(), static_cast<std::size_t>(frame));
        EXPECT_EQ(state_of(from.lines[0]), state_of(replay.lines.back()));
        // The frame before it had not reached the column: its box's right
        // edge (px + 54) was short of it.
        if (frame > 1) {
            const Json before = Json::parse(replay.lines[static_cast<std::size_t>(frame - 2)]);
            EXPECT_LT(before["px"].get<double>() + 54, c.column * 60 + 1);
        }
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

TEST_F(FromColumn, AColumnNoRunReachesIsRefusedWithTheFurthestColumn) {
    // A wall the whole height of the course in column 10.
    Json objects = Json::array();
    for (int gy = 0; gy < 10; ++gy) objects.push_back({{"id", "block"}, {"gx", 10}, {"gy", gy}});
    const std::string level = write("wall.json", Json{{"name", "Wall"}, {"objects", objects}}.dump());
    const tool_run::Result r = run("sim", {level, "--from", "12"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zandrilo-tool sim: no run reaches column 12 alive; the furthest column reached is 9\n");
}

}  // namespace
