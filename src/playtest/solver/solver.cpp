#include "playtest/solver/solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <utility>

#include "content/catalogue.hpp"
#include "content/world.hpp"
#include "playtest/sim/play_control.hpp"
#include "playtest/sim/play_run.hpp"
#include "playtest/sim/play_world.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "playtest/sim/real_math.hpp"
#include "playtest/solver/search_runs.hpp"

namespace {

// Cuts the level into stretches as the runs move on, one for each column
// the player starts a frame in (PlayWorld::slice_around).
class NearbyWorlds {
public:
    explicit NearbyWorlds(std::shared_ptr<const PlayWorld> whole) : whole_(std::move(whole)) {}

    // The stretch for a frame that starts with the player at px; true in
    // `moved` when it is another than the last frame's.
    const PlayWorld::Slice& around(double px, bool& moved) {
        const int column = floor_div(trunc_int(px), CELL);
        moved = !near_.world || column != column_;
        if (moved) {
            column_ = column;
            near_ = whole_->slice_around(column);
        }
        return near_;
    }

    // The stretch around `column`, as the one of the last frame.
    const PlayWorld::Slice& place(int column) {
        column_ = column;
        near_ = whole_->slice_around(column);
        return near_;
    }
    int column() const { return column_; }

private:
    std::shared_ptr<const PlayWorld> whole_;
    PlayWorld::Slice near_;
    int column_ = 0;
};


// Frames until a run still going has passed the end wall, after which it can
// never reach it.
long long frames_past_end_wall(const PlayWorld& w) {
    const double distance = w.end_wall_rect.right() - static_cast<double>(w.start_x);
    return static_cast<long long>(distance / PLAYER_SPEED) + 2;
}

// Frames to cover twice the level's extent (search_extent).
long long frames_for_extent(int extent_columns) {
    return static_cast<long long>(2.0 * extent_columns * CELL / PLAYER_SPEED) + 2;
}


// Plays the events on a fresh run of the whole level, as the play-test
// would: true when it reaches the end wall in frame `frame` without dying.
bool replays_to_completion(const std::shared_ptr<const PlayWorld>& world, const std::vector<ScriptedEvent>& events,
                           long long frame) {
    PlaytestSim sim(world);
    const PlayedRun played = play_run(sim, events, frame);
    return played.end == PlayedRun::End::Completed && played.frame == frame;
}


}  // namespace

// A search's whole state at the start of a frame, before its runs move on
// into the frame's stretch.
struct SearchSnapshot {
    long long frame = 0;
    int column = 0;  // of the stretch the runs play in
    std::vector<Run> frontier;
    long long runs_stepped = 0;
    std::size_t widest_frontier = 0;
    long long thinned_frames = 0;
    int thin_from = 1;
    int death_column = 0;
    bool any_death = false;
    std::set<Killer> killers;
    std::vector<ScriptedEvent> death_events;
    std::size_t deaths_logged = 0;
};

struct SearchMemory {
    std::vector<PathNode> nodes;
    // The column of each frame's stretch, from frame 1 (entry 0 is unused).
    std::vector<int> columns{0};
    // Where runs died, frame after frame.
    std::vector<DeathSpot> deaths;
    std::vector<SearchSnapshot> snapshots;

    void clear() {
        nodes.clear();
        columns.assign(1, 0);
        deaths.clear();
        snapshots.clear();
    }
};

std::shared_ptr<SearchMemory> new_search_memory() { return std::make_shared<SearchMemory>(); }

long long first_frame_reaching(const SearchMemory& memory, int x) {
    for (std::size_t f = 1; f < memory.columns.size(); ++f) {
        // slice_around: four cells ahead of the player's column.
        if (static_cast<long long>(memory.columns[f]) * CELL + 4 * CELL > x) return static_cast<long long>(f);
    }
    return static_cast<long long>(memory.columns.size());
}

namespace {

// The breadth-first search of solve_level, one frame at a time.
class Search {
public:
    Search(const LevelData& level, const SolveLimits& limits)
        : world_(std::make_shared<const PlayWorld>(build_play_world(level))),
          level_(level),
          extent_columns_(limits.max_frames > 0 ? 0 : search_extent(level, *world_)),
          // Frames are counted in 32 bits in the input histories: two years of play.
          last_frame_(std::min<long long>(limits.max_frames > 0
                                              ? limits.max_frames
                                              : std::min(frames_past_end_wall(*world_), frames_for_extent(extent_columns_)),
                                          INT32_MAX)),
          stops_by_extent_(limits.max_frames == 0 && frames_for_extent(extent_columns_) < frames_past_end_wall(*world_)),
          max_frontier_(std::max<std::size_t>(limits.max_frontier, 1)),
          until_column_(limits.until_column),
          progress_(limits.progress),
          keeps_snapshots_(limits.memory != nullptr),
          memory_(limits.memory ? *limits.memory : own_memory_),
          nodes_(memory_.nodes),
          nearby_(world_) {
        if (limits.resume_frame > 0 && resume(std::min(limits.resume_frame, last_frame_))) return;
        memory_.clear();
        bool moved = false;
        near_ = nearby_.around(world_->start_x, moved);
        frontier_.push_back(Run{PlaytestSim(near_.world)});
    }

    SolveResult run() {
        for (long long f = first_frame_; f <= last_frame_ && !frontier_.empty(); ++f) {
            result_.frame = f;
            if (keeps_snapshots_ && (f - 1) % SEARCH_SNAPSHOT_FRAMES == 0 &&
                (memory_.snapshots.empty() || memory_.snapshots.back().frame < f))
                snapshot(f);
            if (progress_ && !progress_({f, last_frame_, frontier_.size(), box_column(frontier_.front().sim),
                                         [this] { return so_far(); }}))
                return cancelled();
            move_into_stretch();
            std::vector<Run> next;
            std::vector<Run> completed;
            step_every_run(f, next, completed);
            if (report_completed(completed, f)) return std::move(result_);
            keep(std::move(next));
            if (until_column_ && !frontier_.empty() && box_column(frontier_.front().sim) >= *until_column_)
                return reached_column();
        }
        if (!frontier_.empty()) return out_of_frames();
        return no_way_through();
    }

private:
    // Every live run stands where the first does: all play on in the
    // stretch around it.
    void move_into_stretch() {
        bool moved = false;
        const PlayWorld::Slice& now = nearby_.around(frontier_.front().sim.player.px, moved);
        memory_.columns.push_back(nearby_.column());
        if (!moved) return;
        for (Run& run : frontier_) run.sim.move_to_slice(near_, now);
        near_ = now;
    }

    // Each run with each action open to it: the dead noted, the rest merged
    // into next, or kept apart when they complete.
    void step_every_run(long long f, std::vector<Run>& next, std::vector<Run>& completed) {
        Merger merger(grid_at(0), next, frontier_.size() * 2);
        for (Run& run : frontier_) {
            const int parent = run.path;
            const std::span<const Action> actions = run.sim.jump_held ? std::span<const Action>(WHEN_HELD)
                                                                      : std::span<const Action>(WHEN_RELEASED);
            for (Action a : actions) {
                Run step = run;
                step.sim.play_frame(controls_of(a));
                ++result_.runs_stepped;
                if (step.sim.player.dead) {
                    note_death(step.sim, parent, a, f);
                    continue;
                }
                step.sim.drop_history();
                step.presses += action_presses(a);
                step.held += step.sim.jump_held ? 1 : 0;
                if (a != Action::None) {
                    step.path = static_cast<int>(nodes_.size());
                    nodes_.push_back({parent, static_cast<std::int32_t>(f), a});
                }
                if (step.sim.player.completed)
                    completed.push_back(std::move(step));
                else
                    merger.add(std::move(step));
            }
        }
        for (const auto& [at, runs] : death_spots_) memory_.deaths.push_back({at.first, at.second, runs});
        death_spots_.clear();
    }

    // Where a run died, and, for the furthest deaths, what killed it and
    // the input that led there.
    void note_death(const PlaytestSim& dead, int parent, Action a, long long f) {
        const Rect box = dead.player_rect();
        ++death_spots_[{floor_div(box.centerx(), DEATH_SPOT_PX) * DEATH_SPOT_PX,
                        floor_div(box.centery(), DEATH_SPOT_PX) * DEATH_SPOT_PX}];
        const int column = box_column(dead);
        if (!any_death_ || column > death_column_) {
            any_death_ = true;
            death_column_ = column;
            killers_.clear();
            // Its input now, before compacting drops the history of a dead run.
            result_.events = events_of(nodes_, parent);
            for (bool press : action_keys(a)) result_.events.push_back(jump_event(f, press));
        }
        if (column == death_column_)
            for (Killer& k : killers_of(dead, names())) killers_.insert(std::move(k));
    }

    // The cheapest completing run that replays to completion on the whole
    // level, if any: the result.
    bool report_completed(std::vector<Run>& completed, long long f) {
        if (completed.empty()) return false;
        std::stable_sort(completed.begin(), completed.end(), cheaper);
        for (const Run& run : completed) {
            std::vector<ScriptedEvent> events = events_of(nodes_, run.path);
            if (!replays_to_completion(world_, events, f)) continue;
            result_.outcome = SolveOutcome::Completed;
            result_.events = std::move(events);
            result_.presses = run.presses;
            record_deaths();
            return true;
        }
        return false;
    }

    // The next frame's runs, thinned when too many, and the histories
    // compacted when they have piled up.
    void keep(std::vector<Run> next) {
        if (next.size() > max_frontier_) {
            // The grid that sufficed last time, or one finer, is the place to start.
            thin_from_ = std::max(1, thin(next, max_frontier_, thin_from_) - 1);
            ++result_.thinned_frames;
        }
        result_.widest_frontier = std::max(result_.widest_frontier, next.size());
        frontier_ = std::move(next);
        if (nodes_.size() > compact_at_) {
            std::vector<std::vector<Run>*> kept{&frontier_};
            for (SearchSnapshot& at : memory_.snapshots) kept.push_back(&at.frontier);
            compact_paths(nodes_, kept);
            compact_at_ = std::max(PATH_NODES_BEFORE_COMPACTING, 2 * nodes_.size());
        }
    }

    SolveResult reached_column() {
        const Run& cheapest = *std::min_element(frontier_.begin(), frontier_.end(), cheaper);
        result_.outcome = SolveOutcome::ReachedColumn;
        result_.events = events_of(nodes_, cheapest.path);
        result_.presses = cheapest.presses;
        result_.furthest_column = box_column(cheapest.sim);
        record_deaths();
        return std::move(result_);
    }

    SolveResult cancelled() {
        result_.outcome = SolveOutcome::Cancelled;
        record_deaths();
        return std::move(result_);
    }

    SolveResult out_of_frames() {
        result_.outcome = SolveOutcome::OutOfFrames;
        result_.stopped_by_extent = stops_by_extent_;
        result_.extent_columns = extent_columns_;
        result_.events = events_of(nodes_, frontier_.front().path);
        result_.furthest_column = box_column(frontier_.front().sim);
        result_.passed_end_wall = frontier_.front().sim.player_rect().x >= world_->end_wall_rect.right();
        record_deaths();
        return std::move(result_);
    }

    SolveResult no_way_through() {
        result_.outcome = SolveOutcome::NoWayThrough;
        result_.furthest_column = death_column_;
        record_deaths();
        result_.killers.assign(killers_.begin(), killers_.end());
        std::sort(result_.killers.begin(), result_.killers.end(), [](const Killer& a, const Killer& b) {
            // Objects by column and row, then the floor and the ceiling.
            if (a.has_cell != b.has_cell) return a.has_cell;
            return std::tie(a.gx, a.gy, a.id) < std::tie(b.gx, b.gy, b.id);
        });
        return std::move(result_);
    }

    void record_deaths() {
        std::map<std::pair<int, int>, long long> spots;
        for (const DeathSpot& d : memory_.deaths) spots[{d.x, d.y}] += d.runs;
        for (const auto& [at, runs] : spots) result_.deaths.push_back({at.first, at.second, runs});
    }

    SolveResult so_far() {
        SolveResult now;
        now.outcome = SolveOutcome::ReachedColumn;
        now.frame = result_.frame;
        if (!frontier_.empty()) {
            const Run& cheapest = *std::min_element(frontier_.begin(), frontier_.end(), cheaper);
            now.events = events_of(nodes_, cheapest.path);
            now.presses = cheapest.presses;
            now.furthest_column = box_column(cheapest.sim);
        }
        std::swap(now.deaths, result_.deaths);
        record_deaths();
        std::swap(now.deaths, result_.deaths);
        return now;
    }

    void snapshot(long long f) {
        memory_.snapshots.push_back({f, nearby_.column(), frontier_, result_.runs_stepped, result_.widest_frontier,
                                     result_.thinned_frames, thin_from_, death_column_, any_death_, killers_,
                                     result_.events, memory_.deaths.size()});
    }

    // Goes on from the memory's latest state at or before frame `frame`,
    // dropping what it kept after it; false when it has none.
    bool resume(long long frame) {
        std::vector<SearchSnapshot>& kept = memory_.snapshots;
        while (!kept.empty() && kept.back().frame > frame) kept.pop_back();
        if (kept.empty()) return false;
        const SearchSnapshot& at = kept.back();
        first_frame_ = at.frame;
        memory_.columns.resize(static_cast<std::size_t>(at.frame));
        memory_.deaths.resize(at.deaths_logged);
        // The stretch of the frame before: the same shapes in the same
        // order as in the level searched before, which differs only further on.
        near_ = nearby_.place(at.column);
        frontier_ = at.frontier;
        for (Run& run : frontier_) run.sim.move_to_world(near_.world);
        result_.runs_stepped = at.runs_stepped;
        result_.widest_frontier = at.widest_frontier;
        result_.thinned_frames = at.thinned_frames;
        thin_from_ = at.thin_from;
        death_column_ = at.death_column;
        any_death_ = at.any_death;
        killers_ = at.killers;
        result_.events = at.death_events;
        return true;
    }

    const std::shared_ptr<const PlayWorld> world_;
    // Made at the first death to name: a long search that ends early, or a
    // run to a column near the start, need not index a million objects.
    const ObjectNames& names() {
        if (!names_) names_.emplace(level_);
        return *names_;
    }

    const LevelData& level_;
    std::optional<ObjectNames> names_;
    const int extent_columns_;
    const long long last_frame_;
    const bool stops_by_extent_;
    const std::size_t max_frontier_;
    const std::optional<int> until_column_;
    const std::function<bool(const SearchProgress&)> progress_;
    const bool keeps_snapshots_;
    SearchMemory own_memory_;
    SearchMemory& memory_;
    std::vector<PathNode>& nodes_;
    long long first_frame_ = 1;
    NearbyWorlds nearby_;
    // The stretch the runs play in.
    PlayWorld::Slice near_;
    SolveResult result_;
    std::vector<Run> frontier_;
    int thin_from_ = 1;
    std::size_t compact_at_ = PATH_NODES_BEFORE_COMPACTING;
    int death_column_ = 0;
    bool any_death_ = false;
    std::set<Killer> killers_;
    std::map<std::pair<int, int>, long long> death_spots_;
};

}  // namespace

int box_column(const PlaytestSim& sim) { return floor_div(sim.player_rect().right() - 1, CELL); }

SolveResult solve_level(const LevelData& level, const SolveLimits& limits) { return Search(level, limits).run(); }

ColumnStart start_at_column(const LevelData& level, int column, const SolveLimits& limits) {
    SolveLimits until = limits;
    until.until_column = column + FROM_LOOKAHEAD;
    const SolveResult solved = solve_level(level, until);
    ColumnStart start;
    PlaytestSim sim(level);
    // The run as it stands after `played` frames: true while it goes on.
    const auto look = [&](const PlaytestSim& now, long long played) {
        start.furthest_column = std::max(start.furthest_column, box_column(now));
        if (box_column(now) < column) return true;
        start.sim = now;
        start.frame = played;
        return false;
    };
    const PlayedRun played = play_run(sim, solved.events, solved.frame,
                                      {.before = [&](const PlaytestSim& now, long long f, const FrameControls&) {
                                          return look(now, f - 1);
                                      }});
    if (played.end == PlayedRun::End::Until) look(sim, solved.frame);
    // A run that died ends where its box was when it died, as solve_level
    // says where runs end.
    if (!start.sim && played.end == PlayedRun::End::Died)
        start.furthest_column = std::max(start.furthest_column, box_column(sim));
    return start;
}
