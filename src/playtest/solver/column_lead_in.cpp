// start_before_column (level_analysis.hpp): a play-test a second before a
// column, in a run's state or, past a broken section, in the level's start
// state moved there.
#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>

#include "content/world.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/play_run.hpp"
#include "playtest/sim/real_math.hpp"
#include "playtest/solver/level_analysis.hpp"

namespace {

// The rows a start may stand in, from the floor's up: the lowest free one is
// taken.
constexpr int LOWEST_START_ROW = FLOOR_GY - 1;
constexpr int HIGHEST_START_ROW = -1;
// How many columns on a start moves to find one with a free cell.
constexpr int FREE_COLUMN_SEARCH = 1000;

bool free_at(const PlayWorld& world, const Rect& box) {
    for (std::size_t i = 0; i < world.floor_index(); ++i)
        if (box.colliderect(world.solids[i])) return false;
    for (const Rect& h : world.hazards)
        if (box.colliderect(h)) return false;
    return true;
}

// The level's start state with the player's box moved to x (or, when every
// cell there is taken, as few columns on as gives one free), standing in
// the lowest free cell, and the camera where it stands at the start
// relative to the player.
PlaytestSim level_start_at(const LevelData& level, int x) {
    PlaytestSim sim(level);
    const PlayWorld& world = sim.world();
    for (int tries = 0; tries < FREE_COLUMN_SEARCH; ++tries, x += CELL) {
        for (int row = LOWEST_START_ROW; row >= HIGHEST_START_ROW; --row) {
            const int y = (row + 1) * CELL - PLAYER_H;
            if (!free_at(world, Rect{x, y, PLAYER_W, PLAYER_H})) continue;
            const double moved = x - sim.player.px;
            sim.player.px = x;
            sim.player.py = y;
            sim.cam_x += moved;
            return sim;
        }
    }
    return sim;
}

// Frames for a box moving from the start to reach `column`, and a few more.
long long frames_to_reach(const PlayWorld& world, int column) {
    const double distance = static_cast<double>(column) * CELL - world.start_x;
    return std::max<long long>(0, static_cast<long long>(distance / PLAYER_SPEED)) + 2;
}

}  // namespace

ColumnLeadIn start_before_column(const LevelData& level, int column, const std::vector<ScriptedEvent>* run) {
    PlaytestSim sim(level);
    std::vector<ScriptedEvent> searched;
    long long until = frames_to_reach(sim.world(), column);
    if (!run) {
        SolveLimits limits;
        limits.until_column = column + FROM_LOOKAHEAD;
        SolveResult solved = solve_level(level, limits);
        searched = std::move(solved.events);
        until = std::min(until, solved.frame);
        run = &searched;
    }
    // The run's last FROM_LEAD_FRAMES states, by the frames played.
    std::deque<std::pair<long long, PlaytestSim>> recent{{0, sim}};
    bool reached = box_column(sim) >= column;
    const PlayedRun played = play_run(sim, *run, reached ? 0 : until,
                                      {.after = [&](const PlaytestSim& now, long long f) {
                                          reached = box_column(now) >= column;
                                          if (reached) return false;
                                          recent.emplace_back(f, now);
                                          if (recent.size() > FROM_LEAD_FRAMES) recent.pop_front();
                                          return true;
                                      }});
    if (reached) {
        ColumnLeadIn in{std::move(recent.front().second), ColumnLeadIn::From::Run, 0, 0, std::nullopt};
        in.frame = recent.front().first;
        in.column = box_column(in.sim);
        return in;
    }
    // As far before the column as the run would have been, but never before
    // the level's start nor in or before the column where the run died.
    const double lead = static_cast<double>(FROM_LEAD_FRAMES) * PLAYER_SPEED;
    int x = std::max(sim.world().start_x, static_cast<int>(std::floor(column * CELL - (PLAYER_W - 1) - lead)));
    std::optional<int> ended;
    if (played.end == PlayedRun::End::Died) {
        ended = box_column(sim);
        x = std::max(x, (*ended + 1) * CELL);
    }
    ColumnLeadIn in{level_start_at(level, x), ColumnLeadIn::From::LevelStart, 0, 0, std::nullopt};
    in.column = box_column(in.sim);
    in.runs_end = ended;
    return in;
}

std::string lead_in_text(const ColumnLeadIn& in, int column) {
    const std::string starts = "starts in column " + std::to_string(in.column);
    if (in.from == ColumnLeadIn::From::Run)
        return starts + ", " + std::to_string(FROM_LEAD_FRAMES) + " frames before the run reaches column " +
               std::to_string(column) + ", in its state at frame " + std::to_string(in.frame);
    std::string why = "no run reaches column " + std::to_string(column) + " alive";
    if (in.runs_end) why += " (every run ends by column " + std::to_string(*in.runs_end) + ")";
    return why + ": " + starts + " in the level's start state";
}
