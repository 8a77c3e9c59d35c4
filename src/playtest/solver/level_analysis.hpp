#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "playtest/sim/playtest_sim.hpp"
#include "playtest/solver/route.hpp"
#include "playtest/solver/solver.hpp"
#include "playtest/solver/timing_windows.hpp"
#include "script/event_script.hpp"
#include "storage/level/level_ref.hpp"

// What the editor shows over its grid: the run the search found (or the
// one that got furthest), each press's room, and where searched runs died.
struct LevelAnalysis {
    SolveResult result;
    std::vector<PressWindow> windows;  // when the run completes the level
    Route route;
    // The columns before this one are analysed: nothing the same analysis
    // goes on to find changes what is shown there.
    int analysed_to_column = 0;
    bool finished = false;  // the whole level is analysed
};

struct AnalysisRequest {
    // The columns on screen, analysed before the rest.
    int view_first_column = 0;
    int view_last_column = 0;
    // Told once the view's columns are analysed, before the rest follows.
    std::function<void(const LevelAnalysis&)> on_view_ready = {};
    // Asked now and then; false cancels the analysis.
    std::function<bool()> keep_going = {};
};

// Analyses one level after another as it is edited. It keeps what the last
// analysis found, so that after an edit only what the edit can have changed
// is searched again.
class LevelAnalyser {
public:
    // The analysis of `level`, or none when `request.keep_going` cancelled it.
    std::optional<LevelAnalysis> analyse(const LevelData& level, const AnalysisRequest& request);
};

// A play-test that starts about a second (FROM_LEAD_FRAMES) before the
// player's box first reaches `column`: in the state a run of the level has
// there (`run`, or the search's when none is given), or, when no run gets
// that far alive, in the level's start state placed at that point.
constexpr long long FROM_LEAD_FRAMES = 60;
struct ColumnLeadIn {
    enum class From { Run, LevelStart };
    PlaytestSim sim;
    From from = From::Run;
    int column = 0;  // the column the player's box starts in
};
ColumnLeadIn start_before_column(const LevelData& level, int column, const std::vector<ScriptedEvent>* run = nullptr);
