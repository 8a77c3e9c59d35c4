// zandrilo-tool solve and check --solve, judged by what `sim` makes of the
// scripts the solver writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/tool_run.hpp"

namespace {

using tool_run::Result;

// The frames `sim` prints for a level and a script.
struct Replay {
    // One parsed object per line `sim` prints, in its order, so the last element is the state the
    // run ends in.
    std::vector<nlohmann::ordered_json> frames;
    // The frame number of the first completed frame; 0 stands for a run that does not complete
    // within the replay.
    int completed_at = 0;
    // Stays true once a dead frame is seen, whatever state the later frames are in.
    bool died = false;
    std::set<std::string> modes;
};

// One key event of a script, not a whole press: a jump gives two entries, one with `down` true and
// one with it false for the release.
struct Press {
    long long frame;
    bool down;
};

class SolveTool : public tool_run::ToolTest {
protected:
    // Takes the paths of files already written. A line that is not JSON makes the parser throw,
    // which fails the test.
    Replay replay(const std::string& level, const std::string& script) {
        // 3000 frames is the cap on the replay: a run that completes later would come back with
        // `completed_at` 0.
        Result r = run("sim", {level, "--input", script, "--frames", "3000"});
        EXPECT_EQ(r.status, 0) << r.err;
        Replay out;
        for (const std::string& line : r.lines) {
            auto f = nlohmann::ordered_json::parse(line);
            out.died = out.died || f["state"] == "dead";
            out.modes.insert(f["mode"].get<std::string>());
            // Later frames may report the completed state too, so only the first one sets the
            // number.
            if (out.completed_at == 0 && f["state"] == "completed") out.completed_at = f["f"].get<int>();
            out.frames.push_back(f);
        }
        return out;
    }

    // Solves the level into a script, expects a run that completes it, and
    // replays the script with `sim`: it completes in the frame the solver
    // names, without a death.
    Replay solve_and_replay(const std::string& level_text) {
        // The two file names are fixed because a test may read `level.json` and `run.input` again
        // after this returns.
        const std::string level = write("level.json", level_text);
        const std::string script = path("run.input");
        Result r = run("solve", {level, "--out", script});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.lines.size(), 2u);
        // A function that returns a value cannot use ASSERT, so this condition keeps the index in
        // range after a failed count.
        if (r.lines.size() == 2) {
            EXPECT_EQ(r.lines[1], "wrote the run to " + script);
        }
        const std::string line = r.lines.empty() ? "" : r.lines[0];
        EXPECT_EQ(line.rfind("completed at frame ", 0), 0u) << line;
        Replay out = replay(level, script);
        EXPECT_FALSE(out.died);
        EXPECT_GT(out.completed_at, 0);
        // The " with " after the number makes the whole number match: 7 would otherwise pass as
        // the start of 76.
        EXPECT_EQ(line.rfind("completed at frame " + std::to_string(out.completed_at) + " with ", 0), 0u) << line;
        return out;
    }

    // Reads a script back into its events, skipping blank lines and those that start with '#'. For
    // "12 keyup Space" the first space is at 2, which gives frame 12 and the event "keyup Space".
    std::vector<Press> presses_of(const std::string& script) {
        std::ifstream in(script);
        std::vector<Press> presses;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            // Split at the first space only, since the event holds a space itself.
            const auto space = line.find(' ');
            const std::string event = line.substr(space + 1);
            EXPECT_TRUE(event == "key Space" || event == "keyup Space") << line;
            presses.push_back({std::stoll(line.substr(0, space)), event == "key Space"});
        }
        return presses;
    }
};

// A wall from far above the screen down to the floor: the cube, the ship
// and the wave all end there.
std::string walled(const std::string& before_wall) {
    // `before_wall` is a list of JSON objects with commas between them but no brackets; it may be
    // empty, and then the first block gets no comma before it.
    std::string objects = before_wall;
    // Thirty blocks in column 40, rows -20 to 9, where row 9 is the one on the floor.
    for (int gy = -20; gy <= 9; ++gy)
        objects += std::string(objects.empty() ? "" : ", ") + R"({"id": "block", "gx": 40, "gy": )" +
                   std::to_string(gy) + "}";
    return R"({"objects": [)" + objects + "]}";
}

TEST_F(SolveTool, AWallNoModeCanPassIsReportedAtItsColumn) {
    // One course for the cube, one for the ship, one for the wave, and one that adds a gravity orb
    // for the ball. The objects need not be listed by column: the orb at 20 comes before the
    // portal at 8.
    const std::vector<std::string> courses = {
        "",
        R"({"id": "shipportal", "gx": 8, "gy": 9})",
        R"({"id": "waveportal", "gx": 8, "gy": 9})",
        R"({"id": "gravityorb", "gx": 20, "gy": 9}, {"id": "ballportal", "gx": 8, "gy": 9})",
    };
    for (const std::string& course : courses) {
        SCOPED_TRACE(course);
        Result r = run("solve", {write("wall.json", walled(course)), "--out", path("none.input")});
        EXPECT_EQ(r.status, 1) << r.err;
        ASSERT_EQ(r.lines.size(), 1u);
        // The match stops before the row, since the row a run dies at may differ between modes.
        EXPECT_EQ(r.lines[0].rfind("no way through: every run ends by column 40; deaths at block (40, ", 0), 0u)
            << r.lines[0];
        EXPECT_FALSE(std::ifstream(path("none.input")).good()) << "a script for a level with no way through";
    }
}

TEST_F(SolveTool, AnOrbPressedInTheAirCarriesTheCubeOverAPitTooLongToJump) {
    // The pit is six spikes, columns 8 to 13, and the orb hangs over it two rows above the spikes.
    std::string objects = R"({"id": "yelloworb", "gx": 11, "gy": 7})";
    for (int gx = 8; gx <= 13; ++gx) objects += R"(, {"id": "spike", "gx": )" + std::to_string(gx) + R"(, "gy": 9})";
    Replay run = solve_and_replay(R"({"objects": [)" + objects + "]}");
    ASSERT_FALSE(run.frames.empty());
    EXPECT_EQ(run.frames.back()["orbs"], 1);
    // `orbs` is a running count, so the frame where it differs from the one before is the press,
    // and the frame before shows whether the cube was still on the ground.
    for (std::size_t i = 1; i < run.frames.size(); ++i) {
        if (run.frames[i]["orbs"] == run.frames[i - 1]["orbs"]) continue;
        EXPECT_FALSE(run.frames[i - 1]["ground"].get<bool>()) << "the orb was pressed from the ground";
    }
}

TEST_F(SolveTool, OnlyAPressInOneExactFrameClearsTheGap) {
    const std::string level_text =
        R"({"objects": [{"id": "shortspike", "gx": 8, "gy": 9}, {"id": "shortspike", "gx": 11, "gy": 9}]})";
    solve_and_replay(level_text);
    const std::vector<Press> presses = presses_of(path("run.input"));
    ASSERT_EQ(presses.size(), 2u);
    ASSERT_TRUE(presses[0].down);
    // The same jump a frame early or a frame late dies.
    for (long long shift : {-1LL, 1LL}) {
        // The release moves along with the press so that the hold keeps its length: a press at 20
        // with a release at 25, moved by -1, becomes 19 and 24.
        const long long at = presses[0].frame + shift;
        const std::string moved = write("moved.input", std::to_string(at) + " key Space\n" +
                                                           std::to_string(at + presses[1].frame - presses[0].frame) +
                                                           " keyup Space\n");
        EXPECT_TRUE(replay(path("level.json"), moved).died) << "a press in frame " << at;
    }
}

TEST_F(SolveTool, ACourseThroughTheShipAndTheWave) {
    // The ship has to get past a pillar on the floor at column 14 and a block hanging at 20. The
    // wave portals stand at four heights in column 26 to catch it at different altitudes, and the
    // last spike is left for the cube.
    const std::string level_text = R"({"objects": [
        {"id": "shipportal", "gx": 6, "gy": 9},
        {"id": "block", "gx": 14, "gy": 7}, {"id": "block", "gx": 14, "gy": 8}, {"id": "block", "gx": 14, "gy": 9},
        {"id": "block", "gx": 20, "gy": 3}, {"id": "block", "gx": 20, "gy": 4}, {"id": "block", "gx": 20, "gy": 5},
        {"id": "waveportal", "gx": 26, "gy": 9}, {"id": "waveportal", "gx": 26, "gy": 7},
        {"id": "waveportal", "gx": 26, "gy": 5}, {"id": "waveportal", "gx": 26, "gy": 3},
        {"id": "block", "gx": 32, "gy": 2}, {"id": "block", "gx": 32, "gy": 3}, {"id": "block", "gx": 32, "gy": 4},
        {"id": "block", "gx": 38, "gy": 7}, {"id": "block", "gx": 38, "gy": 8}, {"id": "block", "gx": 38, "gy": 9},
        {"id": "cubeportal", "gx": 44, "gy": 9}, {"id": "spike", "gx": 48, "gy": 9}]})";
    Replay run = solve_and_replay(level_text);
    // Comparing the whole set also fails on a mode the course has no portal for.
    EXPECT_EQ(run.modes, (std::set<std::string>{"cube", "ship", "wave"}));
}

TEST_F(SolveTool, ARunStillGoingAfterTheLastFrameIsSaidSo) {
    // Ten frames are too few: the same empty level takes 24 to complete, as the second half shows.
    // Running out of frames gives status 1, like a level with no way through.
    Result r = run("solve", {write("empty.json", "{}"), "--max-frames", "10"});
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], "neither completes nor dies within 10 frames: runs are still going at column 4");

    // `--stats` adds a second line, of which only the frame count is fixed here.
    Result whole = run("solve", {write("empty.json", "{}"), "--stats"});
    EXPECT_EQ(whole.status, 0);
    ASSERT_EQ(whole.lines.size(), 2u);
    EXPECT_EQ(whole.lines[0].rfind("completed at frame 24 with 0 presses; ", 0), 0u) << whole.lines[0];
    EXPECT_EQ(whole.lines[1].rfind("frames=24 states=", 0), 0u) << whole.lines[1];
}

TEST_F(SolveTool, UnreadableFilesAndBadOptions) {
    const std::string level = write("empty.json", R"({"objects": []})");
    // The level itself is good, so in the rows that use it the fault lies in the arguments: a
    // second level, a missing value, a limit that is not a positive number, an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {path("missing.json")},
        {write("text.json", "not a level")},
        {write("list.json", "[1, 2]")},
        {level, level},
        {level, "--max-frames"},
        {level, "--max-frames", "0"},
        {level, "--max-frames", "-5"},
        {level, "--max-frames", "many"},
        {level, "--settings", path("missing-settings.json")},
        {level, "--out"},
        {level, "--fast"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(testing::PrintToString(args));
        Result r = run("solve", args);
        EXPECT_EQ(r.status, 2);
        // Status 2 sets a bad call apart from status 1, an unsolved level, whose report goes to
        // stdout.
        EXPECT_TRUE(r.lines.empty());
        EXPECT_FALSE(r.err.empty());
    }
    // A script that cannot be written is said so before the search.
    Result r = run("solve", {level, "--out", path("no-such-folder/run.input")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.err.find("no-such-folder/run.input"), std::string::npos) << r.err;
}

TEST_F(SolveTool, CheckSaysOfEachLevelWhetherItCanBeCompleted) {
    const std::string open = write("open.json", R"({"objects": [{"id": "spike", "gx": 9, "gy": 9}]})");
    const std::string wall = write("wall.json", walled(""));
    Result r = run("check", {"--solve", open, wall});
    // One level that cannot be completed is enough for status 1, though the open one is still
    // reported as completed.
    EXPECT_EQ(r.status, 1);
    // The lines are joined so that one search can span two of them and tie the solve result to the
    // level above it.
    const std::string out = [&] {
        std::string s;
        for (const auto& line : r.lines) s += line + "\n";
        return s;
    }();
    EXPECT_NE(out.find(open + ": 1 object\n  solve: completed at frame 76 with 1 press\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  solve: no way through: every run ends by column 40; deaths at block (40, "),
              std::string::npos)
        << out;

    // Without `--solve` the level gets its count line alone.
    Result plain = run("check", {open});
    EXPECT_EQ(plain.status, 0);
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(plain.lines[0], open + ": 1 object");
}

// A count of one is said in the singular wherever the tool prints a count.
TEST_F(SolveTool, ACountOfOneIsSingular) {
    const std::string level = write("one.json", R"({"objects": [{"id": "block", "gx": 5, "gy": 9}]})");
    struct Case {
        const char* command;
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {"sim", {level, "--frames", "1", "--summary"}, "still running after 1 frame; deaths 0; furthest x 130.4"},
        {"solve", {level, "--max-frames", "1"}, "neither completes nor dies within 1 frame: runs are still going at column 3"},
        {"check", {level}, level + ": 1 object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Result r = run(c.command, c.args);
        // The status is not compared, because it differs by case: `solve` stopped by its frame
        // limit returns 1.
        ASSERT_FALSE(r.lines.empty()) << r.err;
        // The whole line is compared, so "1 frames" or "1 objects" would fail.
        EXPECT_EQ(r.lines[0], c.line);
    }
}

}  // namespace
