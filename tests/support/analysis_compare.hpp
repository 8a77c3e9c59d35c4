/*
 * Compares two LevelAnalysis values member by member through googletest macros, going from the
 * result to the windows, the route and the closing totals. Lists are compared by index, so the
 * same entries in another order count as a difference.
 */
#pragma once

// Two analyses of a level agree in everything they found and show: an
// analysis that reuses an earlier one must give exactly a fresh one's answer.
#include <cstddef>

#include <gtest/gtest.h>

#include "playtest/solver/level_analysis.hpp"
#include "playtest/solver/solve_report.hpp"

// A plain mismatch is recorded and the comparison goes on, but a list of another length ends this
// function at once. The caller still continues after that, since ASSERT returns only from the
// function it stands in.
inline void expect_same_analysis(const LevelAnalysis& a, const LevelAnalysis& b) {
    const SolveResult& x = a.result;
    const SolveResult& y = b.result;
    EXPECT_EQ(x.outcome, y.outcome);
    EXPECT_EQ(x.frame, y.frame);
    EXPECT_EQ(solve_script_text(x, ""), solve_script_text(y, ""));
    EXPECT_EQ(x.presses, y.presses);
    EXPECT_EQ(x.furthest_column, y.furthest_column);
    EXPECT_EQ(x.killers, y.killers);
    EXPECT_EQ(x.passed_end_wall, y.passed_end_wall);
    EXPECT_EQ(x.stopped_by_extent, y.stopped_by_extent);
    EXPECT_EQ(x.extent_columns, y.extent_columns);
    // These figures must match too, so an analysis that reuses an earlier one may not report
    // smaller ones.
    EXPECT_EQ(x.runs_stepped, y.runs_stepped);
    EXPECT_EQ(x.widest_frontier, y.widest_frontier);
    EXPECT_EQ(x.thinned_frames, y.thinned_frames);
    // Without equal sizes the loop could index past the end of y.deaths.
    ASSERT_EQ(x.deaths.size(), y.deaths.size());
    for (std::size_t i = 0; i < x.deaths.size(); ++i) {
        EXPECT_EQ(x.deaths[i].x, y.deaths[i].x);
        EXPECT_EQ(x.deaths[i].y, y.deaths[i].y);
        EXPECT_EQ(x.deaths[i].runs, y.deaths[i].runs);
    }
    ASSERT_EQ(a.windows.size(), b.windows.size());
    for (std::size_t i = 0; i < a.windows.size(); ++i) {
        EXPECT_EQ(a.windows[i].earliest, b.windows[i].earliest);
        EXPECT_EQ(a.windows[i].latest, b.windows[i].latest);
        EXPECT_EQ(a.windows[i].free_earliest, b.windows[i].free_earliest);
        EXPECT_EQ(a.windows[i].free_latest, b.windows[i].free_latest);
    }
    ASSERT_EQ(a.route.path.size(), b.route.path.size());
    for (std::size_t i = 0; i < a.route.path.size(); ++i) {
        EXPECT_EQ(a.route.path[i].x, b.route.path[i].x);
        EXPECT_EQ(a.route.path[i].y, b.route.path[i].y);
    }
    ASSERT_EQ(a.route.presses.size(), b.route.presses.size());
    for (std::size_t i = 0; i < a.route.presses.size(); ++i) EXPECT_EQ(a.route.presses[i].window, b.route.presses[i].window);
    EXPECT_EQ(a.route.furthest_column, b.route.furthest_column);
    EXPECT_EQ(a.finished, b.finished);
    EXPECT_EQ(a.attempts, b.attempts);
}
