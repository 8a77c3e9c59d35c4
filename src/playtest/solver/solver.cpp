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

namespace {

// What a run does with the jump control before one frame's update. A press
// while the control is held is a release and a press again.
enum class Action : std::uint8_t { None, Press, Tap, Release, Repress, RepressRelease };

const std::vector<bool>& action_keys(Action a) {
    static const std::vector<bool> NONE, PRESS{true}, TAP{true, false}, RELEASE{false}, REPRESS{false, true},
        REPRESS_RELEASE{false, true, false};
    switch (a) {
    case Action::None: return NONE;
    case Action::Press: return PRESS;
    case Action::Tap: return TAP;
    case Action::Release: return RELEASE;
    case Action::Repress: return REPRESS;
    case Action::RepressRelease: return REPRESS_RELEASE;
    }
    return NONE;
}

int action_presses(Action a) { return a == Action::None || a == Action::Release ? 0 : 1; }

// Cheapest first: without a press, then a press kept held, then a tap.
constexpr Action WHEN_RELEASED[] = {Action::None, Action::Press, Action::Tap};
constexpr Action WHEN_HELD[] = {Action::None, Action::Release, Action::Repress, Action::RepressRelease};

// An action as the controls of its frame.
FrameControls controls_of(Action a) {
    FrameControls controls;
    for (bool press : action_keys(a)) controls.add(press ? PlayControl::Press : PlayControl::Release);
    return controls;
}

// The runs' input histories, shared between runs: each node is one frame's
// action and points to the one before. Only frames with an action have one.
struct PathNode {
    std::int32_t parent;
    std::int32_t frame;
    Action action;
};

struct Run {
    PlaytestSim sim;
    int path = -1;
    int presses = 0;
    long long held = 0;  // frames with the control held
};

bool cheaper(const Run& a, const Run& b) {
    return a.presses != b.presses ? a.presses < b.presses : a.held < b.held;
}

// How finely runs are told apart. Level 0 is each mode's own finest grid
// (exact for the modes that land on whole pixels and repeat exactly); each
// further level doubles a coarse grid for every mode, to thin out a frontier
// grown too wide.
StateGrid grid_at(int level) {
    StateGrid grid;
    for (const PlayerMode& m : PLAYER_MODES) {
        const std::size_t mode = mode_index(m.mode);
        if (level == 0) {
            grid.py_step[mode] = m.solver_py_step;
            grid.vy_step[mode] = m.solver_vy_step;
        } else {
            grid.py_step[mode] = std::ldexp(1.0 / 32, level);
            grid.vy_step[mode] = std::ldexp(1.0 / 128, level);
        }
    }
    return grid;
}
constexpr int COARSEST_GRID = 12;

// Merges runs with equal keys into a list, keeping the cheapest of each, in
// the order their keys first came. An open-addressing table of places in
// the list: one allocation per frame, not one per run.
class Merger {
public:
    Merger(const StateGrid& grid, std::vector<Run>& into, std::size_t expected) : grid_(grid), into_(into) {
        std::size_t size = 64;
        while (size < expected * 2) size *= 2;
        slots_.assign(size, -1);
        keys_.reserve(expected);
        into_.reserve(expected);
    }

    void add(Run&& run) {
        if (keys_.size() * 2 >= slots_.size()) grow();
        const StateKey key = run.sim.state_key(grid_);
        std::size_t at = StateKeyHash{}(key) & (slots_.size() - 1);
        for (; slots_[at] >= 0; at = (at + 1) & (slots_.size() - 1)) {
            const auto place = static_cast<std::size_t>(slots_[at]);
            if (keys_[place] != key) continue;
            if (cheaper(run, into_[place])) into_[place] = std::move(run);
            return;
        }
        slots_[at] = static_cast<long long>(keys_.size());
        keys_.push_back(key);
        into_.push_back(std::move(run));
    }

private:
    void grow() {
        std::vector<long long> bigger(slots_.size() * 2, -1);
        for (std::size_t place = 0; place < keys_.size(); ++place) {
            std::size_t at = StateKeyHash{}(keys_[place]) & (bigger.size() - 1);
            while (bigger[at] >= 0) at = (at + 1) & (bigger.size() - 1);
            bigger[at] = static_cast<long long>(place);
        }
        slots_ = std::move(bigger);
    }

    StateGrid grid_;
    std::vector<Run>& into_;
    std::vector<long long> slots_;
    std::vector<StateKey> keys_;
};

// Cuts the level into stretches as the runs move on. Every box a frame
// tests lies within a cell of where the player stood before it (the orbs'
// reach 5 px behind, the box after its 10.4 px advance 65 px ahead), so a
// stretch from two cells behind to four ahead plays exactly as the whole
// level there.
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
            near_ = whole_->slice(column * CELL - 2 * CELL, column * CELL + 4 * CELL);
        }
        return near_;
    }

private:
    std::shared_ptr<const PlayWorld> whole_;
    PlayWorld::Slice near_;
    int column_ = 0;
};

// The level's objects by cell, to name what ended a run.
class ObjectNames {
public:
    explicit ObjectNames(const LevelData& level) {
        const ObjectList* objects = level.objects();
        if (!objects) return;
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (auto o = read_play_object(*objects, i)) at_[{o->gx, o->gy}].push_back(*o->id);
    }
    // The first object of the cell whose id passes the test.
    Killer at(const Rect& shape, bool (*kind)(std::string_view)) const {
        Killer k{"object", true, floor_div(shape.x, CELL), floor_div(shape.y, CELL)};
        if (auto it = at_.find({k.gx, k.gy}); it != at_.end()) {
            for (const std::string& id : it->second) {
                if (kind(id)) {
                    k.id = id;
                    break;
                }
            }
        }
        return k;
    }

private:
    std::map<std::pair<int, int>, std::vector<std::string>> at_;
};

// What the dead run's boxes overlap where it died: the hazards under its kill
// box and the solids under its box, else the floor or the ceiling.
std::vector<Killer> killers_of(const PlaytestSim& sim, const ObjectNames& names) {
    const PlayWorld& w = sim.world();
    const Rect box = sim.player_rect();
    const Rect kill = sim.kill_box();
    std::vector<Killer> found;
    for (const Rect& h : w.hazards)
        if (kill.colliderect(h)) found.push_back(names.at(h, is_hazard_id));
    for (std::size_t i = 0; i < w.floor_index(); ++i)
        if (box.colliderect(w.solids[i])) found.push_back(names.at(w.solids[i], is_solid_id));
    if (!found.empty()) return found;
    if (box.colliderect(w.floor_rect())) return {Killer{"floor"}};
    return {Killer{"ceiling"}};
}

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

std::vector<ScriptedEvent> events_of(const std::vector<PathNode>& nodes, int path) {
    std::vector<const PathNode*> chain;
    for (int at = path; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
        chain.push_back(&nodes[static_cast<std::size_t>(at)]);
    std::vector<ScriptedEvent> events;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (bool press : action_keys((*it)->action)) events.push_back(jump_event((*it)->frame, press));
    return events;
}

// Plays the events on a fresh run of the whole level, as the play-test
// would: true when it reaches the end wall in frame `frame` without dying.
bool replays_to_completion(const std::shared_ptr<const PlayWorld>& world, const std::vector<ScriptedEvent>& events,
                           long long frame) {
    PlaytestSim sim(world);
    const PlayedRun played = play_run(sim, events, frame);
    return played.end == PlayedRun::End::Completed && played.frame == frame;
}

// Keeps the input histories of the live runs only, once the dropped ones
// have piled up.
void compact_paths(std::vector<PathNode>& nodes, std::vector<Run>& runs) {
    std::vector<int> keep(nodes.size(), 0);
    for (const Run& r : runs)
        for (int at = r.path; at >= 0 && !keep[static_cast<std::size_t>(at)];
             at = nodes[static_cast<std::size_t>(at)].parent)
            keep[static_cast<std::size_t>(at)] = 1;
    std::vector<int> moved(nodes.size(), -1);
    std::vector<PathNode> kept;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!keep[i]) continue;
        PathNode n = nodes[i];
        // Parents come before their children, so theirs is already moved.
        if (n.parent >= 0) n.parent = moved[static_cast<std::size_t>(n.parent)];
        moved[i] = static_cast<int>(kept.size());
        kept.push_back(n);
    }
    for (Run& r : runs)
        if (r.path >= 0) r.path = moved[static_cast<std::size_t>(r.path)];
    nodes = std::move(kept);
}

// Histories are compacted when they have grown to this many nodes, or twice
// as many as were live at the last compaction.
constexpr std::size_t PATH_NODES_BEFORE_COMPACTING = 1u << 20;

// Thins a frontier grown too wide: coarser grids, from `level` on, until it
// fits, then the cheapest runs. Returns the grid level that sufficed, where
// the next frame's thinning can start.
int thin(std::vector<Run>& runs, std::size_t max_runs, int level) {
    for (; level <= COARSEST_GRID; ++level) {
        std::vector<Run> fewer;
        Merger merger(grid_at(level), fewer, max_runs);
        for (Run& r : runs) merger.add(std::move(r));
        runs = std::move(fewer);
        if (runs.size() <= max_runs) return level;
    }
    std::stable_sort(runs.begin(), runs.end(), cheaper);
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(max_runs), runs.end());
    return COARSEST_GRID;
}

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
          nearby_(world_) {
        bool moved = false;
        near_ = nearby_.around(world_->start_x, moved);
        frontier_.push_back(Run{PlaytestSim(near_.world)});
    }

    SolveResult run() {
        for (long long f = 1; f <= last_frame_ && !frontier_.empty(); ++f) {
            result_.frame = f;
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
            compact_paths(nodes_, frontier_);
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
        for (const auto& [at, runs] : death_spots_) result_.deaths.push_back({at.first, at.second, runs});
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
    NearbyWorlds nearby_;
    // The stretch the runs play in.
    PlayWorld::Slice near_;
    SolveResult result_;
    std::vector<PathNode> nodes_;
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
    return start;
}
