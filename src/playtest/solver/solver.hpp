#pragma once

#include <compare>
#include <optional>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "playtest/sim/play_run.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "script/event_script.hpp"
#include "storage/level/level_ref.hpp"

struct SolveResult;

// How far a search has got: the frame it is about to search, the last it
// may, the runs it carries into the frame and the column they stand in.
struct SearchProgress {
    long long frame = 0;
    long long last_frame = 0;
    std::size_t runs = 0;
    int column = 0;
    // What the search has found so far (outcome ReachedColumn): the run
    // with the fewest presses still going, where it stands, and where runs
    // died before this frame.
    std::function<SolveResult()> so_far = {};
};

// What a search keeps so that, after an edit of its level, another can go
// on from where the edit first makes a difference rather than from the
// start: its input histories, the stretch its runs played in each frame,
// where they died, and its whole state every SEARCH_SNAPSHOT_FRAMES frames.
struct SearchMemory;
constexpr long long SEARCH_SNAPSHOT_FRAMES = 30;
std::shared_ptr<SearchMemory> new_search_memory();
// The first frame of the search the memory holds in which the runs played
// with a shape reaching world x or further right (every frame plays with the
// shapes a few cells around the player): the search of a level whose
// shapes differ from x on only is the same up to that frame. One past the
// last frame kept when none did.
long long first_frame_reaching(const SearchMemory& memory, int x);

// How far a search may go.
struct SolveLimits {
    // The last frame searched; 0 means until every run still going has
    // passed the end wall, or the level's own bound (search_extent) ends
    // the search first.
    long long max_frames = 0;
    // The search ends as soon as the runs reach this column: start_at_column
    // searches no further than it needs.
    std::optional<int> until_column;
    // The most runs carried from one frame to the next; beyond it, runs that
    // stand close together are thinned out.
    std::size_t max_frontier = 1000;
    // Told before each frame; returning false cancels the search, which then
    // ends as Cancelled: a search in the background stops when the level
    // it searches changes.
    std::function<bool(const SearchProgress&)> progress = {};
    // Keeps what another search needs to go on after an edit. When
    // resume_frame is above 0 and the memory holds a search of a level that
    // differs from this one only in what first_frame_reaching says plays no
    // part before resume_frame, the search goes on from its latest state
    // kept at or before that frame, with the same result as from the start.
    SearchMemory* memory = nullptr;
    long long resume_frame = 0;
};

// What ended a run: an object by its id and cell, or "floor" or "ceiling"
// (with no cell).
struct Killer {
    std::string id;
    bool has_cell = false;
    int gx = 0;
    int gy = 0;
    auto operator<=>(const Killer&) const = default;
};

// Where searched runs died: the centre of the player's box, to DEATH_SPOT_PX
// world pixels, and how many runs died there.
constexpr int DEATH_SPOT_PX = 10;
struct DeathSpot {
    int x = 0;  // world pixels, a multiple of DEATH_SPOT_PX
    int y = 0;
    long long runs = 0;
};

enum class SolveOutcome {
    Completed,     // a run reaches the end wall without dying
    NoWayThrough,  // every run dies
    OutOfFrames,   // runs are still going after the last frame searched
    ReachedColumn, // the runs reached SolveLimits::until_column
    Cancelled,     // SolveLimits::progress stopped the search
};

// How far a search goes unless told: the columns from the start to the end
// wall, each empty stretch between objects counted as at most
// MAX_COUNTED_GAP columns. A few objects strewn a million columns apart
// have a small extent; the search covers twice it, which is never less than
// the way to the end wall of a level with no wider stretch.
constexpr int MAX_COUNTED_GAP = 200;
int search_extent(const LevelData& level, const PlayWorld& world);

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::NoWayThrough;
    // Completed: the frame in which the end wall is reached. Cancelled: the
    // frame the search was about to step. Otherwise the last frame in which
    // any run was stepped.
    long long frame = 0;
    // Completed: the run, replayed on a fresh play-test before it is
    // reported, and how many presses it takes. NoWayThrough: the run that
    // died furthest on, up to the frame it died in; OutOfFrames: a run still
    // going.
    std::vector<ScriptedEvent> events;
    int presses = 0;
    // NoWayThrough: the furthest column the player's box reached and what
    // ended the runs there. OutOfFrames: the column of the runs still going.
    int furthest_column = 0;
    std::vector<Killer> killers;
    // OutOfFrames: the runs still going have passed the end wall without
    // touching it (out of sight: past the floor's far end a run falls below
    // it), so none of them ever will.
    bool passed_end_wall = false;
    // OutOfFrames: the level's own bound ended the search (no --max-frames),
    // and the extent it was drawn from.
    bool stopped_by_extent = false;
    int extent_columns = 0;

    // Every place searched runs died, by x then y.
    std::vector<DeathSpot> deaths;

    // Figures of the search.
    long long runs_stepped = 0;
    std::size_t widest_frontier = 0;
    long long thinned_frames = 0;
};

// Searches the jump control's presses and releases, frame by frame, for a
// run of the level that reaches the end wall without dying, with the
// play-test's own simulation. All live runs stand in the same column in a
// frame, so the search goes breadth first, one frame at a time; runs in the
// same state are merged, keeping the one with the fewest presses and then
// the fewest frames held (a tap beats a hold where both work). Ship and wave
// positions count as the same on a fine grid: merging can lose a way
// through, never invent one, and the run reported is replayed exactly.
SolveResult solve_level(const LevelData& level, const SolveLimits& limits = {});

// The column of the player's box: the one that holds its right edge. Every
// column the analysis names counts so: where runs end, where a run reaches
// a column, where a press is, so that a run stopped by a wall in column 17
// ends in column 17 wherever it is said.
int box_column(const PlaytestSim& sim);
// The same rule, said once for the help texts.
inline constexpr const char* COLUMN_RULE_TEXT =
    "a run is in the column that holds the right edge of the player's box, so\n"
    "a run stopped by a wall in column 17 ends in column 17";

// A play-test of the level at the first frame at which a run the search
// finds has the player's box reach `column`, alive: that run's own state
// there, replayed from the start. The search goes only FROM_LOOKAHEAD
// columns past `column` and takes the cheapest run still alive there, so
// that the state is no dead end; when none gets that far, the one that got
// furthest; when the level is completed before, the completing run.
struct ColumnStart {
    std::optional<PlaytestSim> sim;  // none when the run never reaches the column
    long long frame = 0;             // the frames played to get there
    // When the run never reaches the column: where it ended, counted as
    // solve_level counts where runs end.
    int furthest_column = 0;
};
constexpr int FROM_LOOKAHEAD = 20;
ColumnStart start_at_column(const LevelData& level, int column, const SolveLimits& limits = {});
