#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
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
    // When the run completes the level: each press's window, with the later
    // presses free in free_earliest..free_latest (the room a player has,
    // which the route's presses carry as their `window`).
    std::vector<PressWindow> windows;
    Route route;
    // The columns before this one are analysed: the deaths there are all
    // found. Until `finished`, the route is the run with the fewest presses
    // still going, which the whole analysis may replace by another, and
    // there are no windows yet.
    int analysed_to_column = 0;
    bool finished = false;  // the whole level is analysed
    // When the run completes the level: attempts_estimate of its windows at
    // DEFAULT_TIMING_SPREAD.
    double attempts = 0.0;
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
// is searched again: it finds for itself where the level differs from the
// one it analysed last (any change of "settings" and nothing is reused), and
// its answer is always the one a fresh analysis of the level gives.
class LevelAnalyser {
public:
    LevelAnalyser();
    ~LevelAnalyser();
    LevelAnalyser(LevelAnalyser&&) noexcept;
    LevelAnalyser& operator=(LevelAnalyser&&) noexcept;

    // The analysis of `level`, or none when `request.keep_going` cancelled it.
    std::optional<LevelAnalysis> analyse(const LevelData& level, const AnalysisRequest& request);

    // Where `level` first differs from the one analysed last, in world x:
    // its shapes in object order up to there are the same. None when they
    // are the same throughout, or there is nothing to compare with.
    struct Difference {
        bool everything = false;  // nothing can be reused
        std::optional<int> from_x;
    };
    Difference difference_from_last(const LevelData& level) const;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

// A play-test that starts about a second (FROM_LEAD_FRAMES) before the
// first frame in which the player's box reaches `column` (box_column): in
// the state a run of the level has there (`run`, or, when none is given,
// the run with the fewest presses a search to FROM_LOOKAHEAD columns past
// `column` finds), or, when that run does not get there alive, in the
// level's start state (cube, normal gravity, on the ground or in the lowest
// free cell) moved to where the run would have started, but past the column
// where the run died: the part being built can be tried before the part
// before it works.
constexpr long long FROM_LEAD_FRAMES = 60;
struct ColumnLeadIn {
    enum class From { Run, LevelStart };
    PlaytestSim sim;
    From from = From::Run;
    int column = 0;  // the column the player's box starts in
    long long frame = 0;         // Run: the frames of the run played to get there
    std::optional<int> runs_end;  // LevelStart: where the run died, when it did
};
ColumnLeadIn start_before_column(const LevelData& level, int column, const std::vector<ScriptedEvent>* run = nullptr);

// Which of the two a lead-in is, in one line: "starts in column 30, 60
// frames before the run reaches column 40, in its state at frame 180", or
// "no run reaches column 30 alive (every run ends by column 20): starts in
// column 21 in the level's start state".
std::string lead_in_text(const ColumnLeadIn& in, int column);
