// The room each press of a solved run has, against plain replays of the
// whole run with the press moved frame by frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playtest/sim/playtest_sim.hpp"
#include "playtest/solver/solver.hpp"
#include "playtest/solver/timing_windows.hpp"
#include "storage/level/level_document.hpp"

namespace {

// Takes the object list as JSON text and splices it in as it is, so the argument must be a whole
// array, brackets included.
LevelData level_of(const std::string& objects) {
    return LevelData::from_json(nlohmann::ordered_json::parse(R"({"name": "t", "objects": )" + objects + "}"));
}

// Whether the run completes the level, played from the start to its end.
bool completes_from_scratch(const LevelData& level, const std::vector<ScriptedEvent>& events) {
    PlaytestSim sim(level);
    std::size_t next = 0;
    // A run neither dead nor completed after 99999 frames counts as not completing, so a stuck run
    // cannot hang the test.
    for (long long f = 1; f < 100000; ++f) {
        // Events go in before the update, so an event of frame f acts in that frame's step; next
        // keeps the place in the list between frames.
        hand_over(sim, events, next, f);
        sim.update();
        if (sim.player.dead) return false;
        if (sim.player.completed) return true;
    }
    return false;
}

// The window of press k found by moving it one frame at a time and
// replaying everything.
std::pair<long long, long long> window_by_replay(const LevelData& level, std::vector<ScriptedEvent> events,
                                                 std::size_t press, std::size_t release) {
    const long long at = events[press].frame;
    long long earliest = at, latest = at;
    // d counts from the solved frame: with at = 50 and earliest = 48 the next try is d = -3, frame
    // 47. Press and release move together, so the hold keeps its length. Each search ends at its
    // first failure, which gives the unbroken range around the solved frame.
    auto moved_ok = [&](long long d) {
        std::vector<ScriptedEvent> e = events;
        e[press].frame += d;
        e[release].frame += d;
        // The frame check comes first: frames count from 1, so an earlier press is refused without
        // a replay.
        return e[press].frame >= 1 && completes_from_scratch(level, e);
    };
    while (moved_ok(earliest - at - 1)) --earliest;
    while (moved_ok(latest - at + 1)) ++latest;
    return {earliest, latest};
}

TEST(PressWindows, OneJumpOverASpikeHasTheWindowThatReplaysGive) {
    struct Case {
        const char* what;
        const char* objects;
    } cases[] = {
        {"a spike", R"([{"id": "spike", "gx": 12, "gy": 9}])"},
        {"two spikes", R"([{"id": "spike", "gx": 12, "gy": 9}, {"id": "spike", "gx": 13, "gy": 9}])"},
        {"a block to land on", R"([{"id": "block", "gx": 12, "gy": 9}, {"id": "spike", "gx": 14, "gy": 9}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelData level = level_of(c.objects);
        const SolveResult solved = solve_level(level);
        ASSERT_EQ(solved.outcome, SolveOutcome::Completed);
        ASSERT_EQ(solved.events.size(), 2u);
        const std::vector<PressWindow> windows = press_windows(level, solved.events);
        ASSERT_EQ(windows.size(), 1u);
        const auto [earliest, latest] = window_by_replay(level, solved.events, 0, 1);
        EXPECT_EQ(windows[0].frame, solved.events[0].frame);
        EXPECT_EQ(windows[0].earliest, earliest);
        EXPECT_EQ(windows[0].latest, latest);
        // There is no other press in these runs, so no neighbour can cut the window.
        EXPECT_FALSE(windows[0].cut_before || windows[0].cut_after);
    }
}

TEST(PressWindows, EveryPressOfASampleRunAgreesWithReplaysAndNeighboursCutThem) {
    // Spikes one after another: each jump's room is bounded by the others.
    std::string objects = "[";
    // Columns 10, 16 and so on up to 58 give nine spikes. Each adds a trailing comma, and the last
    // comma becomes the closing bracket.
    for (int gx = 10; gx < 60; gx += 6) objects += R"({"id": "spike", "gx": )" + std::to_string(gx) + R"(, "gy": 9},)";
    objects.back() = ']';
    const LevelData level = level_of(objects);
    const SolveResult solved = solve_level(level);
    ASSERT_EQ(solved.outcome, SolveOutcome::Completed);
    const std::vector<PressWindow> one_thread = press_windows(level, solved.events, 1);
    const std::vector<PressWindow> two_threads = press_windows(level, solved.events, 2);
    ASSERT_EQ(one_thread.size(), two_threads.size());
    // An index into the events, while k counts presses. For press, release, press, release, k = 1
    // starts at index 1, skips the release and stops at 2. The event after a press is taken as its
    // release.
    std::size_t press = 0;
    int compared = 0;
    for (std::size_t k = 0; k < one_thread.size(); ++k) {
        SCOPED_TRACE("press " + std::to_string(k + 1));
        EXPECT_EQ(one_thread[k].earliest, two_threads[k].earliest);
        EXPECT_EQ(one_thread[k].latest, two_threads[k].latest);
        while (!is_press(solved.events[press])) ++press;
        const PressWindow& w = one_thread[k];
        // Where no neighbour cuts it, a frame beyond either end fails.
        if (!w.cut_before && !w.cut_after) {
            const auto [earliest, latest] = window_by_replay(level, solved.events, press, press + 1);
            EXPECT_EQ(w.earliest, earliest);
            EXPECT_EQ(w.latest, latest);
            ++compared;
        }
        ++press;
    }
    // If neighbours cut all the windows, none would be compared with replays and the test would
    // still pass without this.
    EXPECT_GE(compared, 3);
}

}  // namespace
