// The search tells its progress before each frame and stops when told to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playtest/solver/solve_report.hpp"
#include "playtest/solver/solver.hpp"
#include "storage/level/level_document.hpp"

namespace {

LevelData spikes_level() {
    return LevelData::from_json(nlohmann::ordered_json::parse(
        R"({"name": "t", "objects": [{"id": "spike", "gx": 12, "gy": 8}, {"id": "spike", "gx": 30, "gy": 8}]})"));
}

// Solves one level with and without a callback. The callback only watches, so outcome, end frame
// and script text must match.
TEST(SolverProgress, ToldEveryFrameInOrderAndTheSameResultAsWithout) {
    const LevelData level = spikes_level();
    const SolveResult plain = solve_level(level);
    ASSERT_EQ(plain.outcome, SolveOutcome::Completed);
    std::vector<SearchProgress> told;
    SolveLimits limits;
    limits.progress = [&](const SearchProgress& p) {
        told.push_back(p);
        return true;
    };
    const SolveResult watched = solve_level(level, limits);
    EXPECT_EQ(watched.outcome, plain.outcome);
    EXPECT_EQ(watched.frame, plain.frame);
    EXPECT_EQ(solve_script_text(watched, "t"), solve_script_text(plain, "t"));
    // One call for each frame up to the end: a run completed in frame 300 leaves 300 entries,
    // numbered 1 to 300.
    ASSERT_EQ(told.size(), static_cast<std::size_t>(plain.frame));
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].frame, static_cast<long long>(i) + 1);
        // The last frame told at the start must stay the same through the whole search.
        EXPECT_EQ(told[i].last_frame, told.front().last_frame);
        EXPECT_GE(told[i].runs, 1u);
    }
}

TEST(SolverProgress, FalseCancelsBeforeTheFrame) {
    SolveLimits limits;
    // True for frames 1 to 39 and false for 40, so the search ends before frame 40 and the result
    // names that frame.
    limits.progress = [](const SearchProgress& p) { return p.frame < 40; };
    const SolveResult cancelled = solve_level(spikes_level(), limits);
    EXPECT_EQ(cancelled.outcome, SolveOutcome::Cancelled);
    EXPECT_EQ(cancelled.frame, 40);
    EXPECT_EQ(cancelled.runs_stepped > 0, true);
    EXPECT_EQ(solve_outcome_text(cancelled), "the search was cancelled before frame 40");
}

}  // namespace
