#include "playtest/solver/solver.hpp"

#include <algorithm>
#include <bit>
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

void apply(PlaytestSim& sim, Action a) {
    for (bool press : action_keys(a)) press ? sim.press() : sim.release();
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

// Two runs with the same key go on alike. Angles, the camera, the trail and
// the ceiling's place before the frame play no part: every frame places
// the ceiling before the step reads it.
struct RunKey {
    std::uint64_t py = 0;
    std::uint64_t vy = 0;
    std::uint64_t ceil = 0;
    std::uint64_t used = 0;
    std::uint32_t flags = 0;
    bool operator==(const RunKey&) const = default;
};

struct RunKeyHash {
    std::size_t operator()(const RunKey& k) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::uint64_t v : {k.py, k.vy, k.ceil, k.used, std::uint64_t{k.flags}}) {
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return static_cast<std::size_t>(h ^ (h >> 33));
    }
};

// A real on a grid of the given step, or its exact bits for step 0.
std::uint64_t on_grid(double v, double step) {
    if (step == 0.0) return std::bit_cast<std::uint64_t>(v + 0.0);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / step)));
}

// How finely runs are told apart. Level 0 keeps the cube's and the ball's
// reals exact (they land on whole pixels and repeat exactly) and puts the
// ship's and the wave's on a fine grid; each further level doubles a coarse
// grid for every mode, to thin out a frontier grown too wide.
struct Grid {
    int level = 0;
    double py_step(GameMode m) const {
        if (level == 0) return m == GameMode::Ship || m == GameMode::Wave ? 1.0 / 16 : 0.0;
        return std::ldexp(1.0 / 32, level);
    }
    double vy_step(GameMode m) const {
        if (level == 0) return m == GameMode::Ship || m == GameMode::Wave ? 1.0 / 64 : 0.0;
        return std::ldexp(1.0 / 128, level);
    }
};
constexpr int COARSEST_GRID = 12;

// Orbs and portals the player has left behind for good play no part in what
// comes: the reach of a press starts 5 px behind the box and the box only
// moves on, so two cells behind it they are out of every reach.
constexpr int BEHIND = 2 * CELL;

// Drops from a run what can no longer change it, so that runs alike compare
// equal and copy without allocating: the orbs and portals left behind from
// the used sets, and the trail and the death burst, which are only drawn.
// The run reported is replayed afresh, with all of them.
void forget_the_past(PlaytestSim& sim) {
    PlayerState& p = sim.player;
    const PlayWorld& w = sim.world();
    const int behind = trunc_int(p.px) - BEHIND;
    std::erase_if(p.orb_used, [&](int i) { return w.orbs[static_cast<std::size_t>(i)].rect.right() <= behind; });
    std::erase_if(p.portal_used, [&](int i) { return w.portals[static_cast<std::size_t>(i)].rect.right() <= behind; });
    p.trail.clear();
    p.death_particles.clear();
}

RunKey key_of(const Run& run, const Grid& grid) {
    const PlayerState& p = run.sim.player;
    RunKey k;
    k.py = on_grid(p.py, grid.py_step(p.gamemode));
    k.vy = on_grid(p.vy, grid.vy_step(p.gamemode));
    k.ceil = p.ship_ceil_y ? std::bit_cast<std::uint64_t>(*p.ship_ceil_y + 0.0) : 0;
    std::uint64_t used = 0;
    auto mix = [&used](std::uint64_t v) { used = (used ^ v) * 0x100000001b3ull + 0x9e37ull; };
    for (int i : p.orb_used) mix(static_cast<std::uint64_t>(i) + 1);
    mix(0);
    for (int i : p.portal_used) mix(static_cast<std::uint64_t>(i) + 1);
    k.used = used;
    k.flags = static_cast<std::uint32_t>(p.gamemode) | (p.gravity_flipped ? 4u : 0u) | (p.on_ground ? 8u : 0u) |
              (p.jump_used ? 16u : 0u) | (run.sim.jump_held ? 32u : 0u) | (p.ship_ceil_y ? 64u : 0u);
    return k;
}

// Merges runs with equal keys into a list, keeping the cheapest of each, in
// the order their keys first came. An open-addressing table of places in
// the list: one allocation per frame, not one per run.
class Merger {
public:
    Merger(Grid grid, std::vector<Run>& into, std::size_t expected) : grid_(grid), into_(into) {
        std::size_t size = 64;
        while (size < expected * 2) size *= 2;
        slots_.assign(size, -1);
        keys_.reserve(expected);
        into_.reserve(expected);
    }

    void add(Run&& run) {
        if (keys_.size() * 2 >= slots_.size()) grow();
        const RunKey key = key_of(run, grid_);
        std::size_t at = RunKeyHash{}(key) & (slots_.size() - 1);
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
            std::size_t at = RunKeyHash{}(keys_[place]) & (bigger.size() - 1);
            while (bigger[at] >= 0) at = (at + 1) & (bigger.size() - 1);
            bigger[at] = static_cast<long long>(place);
        }
        slots_ = std::move(bigger);
    }

    Grid grid_;
    std::vector<Run>& into_;
    std::vector<long long> slots_;
    std::vector<RunKey> keys_;
};

// The shapes of one list by their left edge, to find those within a stretch
// of the course without walking the whole list. No shape is wider than a
// cell.
class ByLeftEdge {
public:
    template <class Shapes, class RectOf>
    ByLeftEdge(const Shapes& shapes, std::size_t count, RectOf rect_of) {
        for (std::size_t i = 0; i < count; ++i) edges_.push_back({rect_of(shapes[i]).x, i});
        std::sort(edges_.begin(), edges_.end());
    }

    // The places in the list, in list order, of the shapes that may reach
    // into [left, right).
    std::vector<std::size_t> within(int left, int right) const {
        std::vector<std::size_t> found;
        auto it = std::lower_bound(edges_.begin(), edges_.end(), std::pair<int, std::size_t>{left - CELL, 0});
        for (; it != edges_.end() && it->first < right; ++it) found.push_back(it->second);
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::vector<std::pair<int, std::size_t>> edges_;
};

// The shapes near the player, for one stretch of the course: a world of its
// own, and for its orbs and portals their places in the whole level's lists.
struct NearbyWorld {
    std::shared_ptr<const PlayWorld> world;
    std::vector<std::size_t> orbs;
    std::vector<std::size_t> portals;
};

// Cuts the level into nearby worlds as the runs move on. Every box a frame
// tests lies within a cell of where the player stood before it (the orbs'
// reach 5 px behind, the box after its 10.4 px advance 65 px ahead), so a
// world holding the shapes from two cells behind to four ahead plays exactly
// as the whole level there. The floor, the ceiling and the end wall are in
// every one.
class NearbyWorlds {
public:
    explicit NearbyWorlds(std::shared_ptr<const PlayWorld> whole)
        : whole_(std::move(whole)),
          solids_(whole_->solids, whole_->floor_index(), [](const Rect& r) { return r; }),
          hazards_(whole_->hazards, whole_->hazards.size(), [](const Rect& r) { return r; }),
          pads_(whole_->pads, whole_->pads.size(), [](const TaggedRect& t) { return t.rect; }),
          orbs_(whole_->orbs, whole_->orbs.size(), [](const TaggedRect& t) { return t.rect; }),
          portals_(whole_->portals, whole_->portals.size(), [](const TaggedRect& t) { return t.rect; }) {}

    // The world for a frame that starts with the player at px; true in
    // `moved` when it is another than the last frame's.
    const NearbyWorld& around(double px, bool& moved) {
        const int column = floor_div(trunc_int(px), CELL);
        moved = !near_.world || column != column_;
        if (moved) {
            column_ = column;
            near_ = cut(column * CELL - 2 * CELL, column * CELL + 4 * CELL);
        }
        return near_;
    }

private:
    NearbyWorld cut(int left, int right) const {
        const PlayWorld& w = *whole_;
        auto near = [&](const Rect& r) { return r.x < right && r.right() > left; };
        PlayWorld n;
        NearbyWorld out;
        for (std::size_t i : solids_.within(left, right))
            if (near(w.solids[i])) n.solids.push_back(w.solids[i]);
        n.solids.push_back(w.floor_rect());
        n.solids.push_back(w.ceil_as_built());
        for (std::size_t i : hazards_.within(left, right))
            if (near(w.hazards[i])) n.hazards.push_back(w.hazards[i]);
        for (std::size_t i : pads_.within(left, right))
            if (near(w.pads[i].rect)) n.pads.push_back(w.pads[i]);
        for (std::size_t i : orbs_.within(left, right)) {
            if (!near(w.orbs[i].rect)) continue;
            n.orbs.push_back(w.orbs[i]);
            out.orbs.push_back(i);
        }
        for (std::size_t i : portals_.within(left, right)) {
            if (!near(w.portals[i].rect)) continue;
            n.portals.push_back(w.portals[i]);
            out.portals.push_back(i);
        }
        n.start_x = w.start_x;
        n.start_y = w.start_y;
        n.furthest_x = w.furthest_x;
        n.end_wall_x = w.end_wall_x;
        n.end_wall_rect = w.end_wall_rect;
        n.index_columns();
        out.world = std::make_shared<const PlayWorld>(std::move(n));
        return out;
    }

    std::shared_ptr<const PlayWorld> whole_;
    ByLeftEdge solids_, hazards_, pads_, orbs_, portals_;
    NearbyWorld near_;
    int column_ = 0;
};

// Renumbers a run's used orbs or portals from one nearby world's lists to the
// next one's. One that is not in the next world has been left behind for good.
void renumber(std::set<int>& used, const std::vector<std::size_t>& from, const std::vector<std::size_t>& to) {
    std::set<int> now;
    for (int i : used) {
        const std::size_t whole = from[static_cast<std::size_t>(i)];
        const auto it = std::lower_bound(to.begin(), to.end(), whole);
        if (it != to.end() && *it == whole) now.insert(static_cast<int>(it - to.begin()));
    }
    used = std::move(now);
}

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

// The column of the rightmost pixel of the player's box.

// Frames until a run still going has passed the end wall, after which it can
// never reach it.
long long frames_past_end_wall(const PlayWorld& w) {
    const double distance = w.end_wall_rect.right() - static_cast<double>(w.start_x);
    return static_cast<long long>(distance / PLAYER_SPEED) + 2;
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
    std::size_t next = 0;
    for (long long f = 1; f <= frame; ++f) {
        hand_over(sim, events, next, f);
        sim.update();
        if (sim.player.dead) return false;
        if (sim.player.completed) return f == frame;
    }
    return false;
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
        Merger merger(Grid{level}, fewer, max_runs);
        for (Run& r : runs) merger.add(std::move(r));
        runs = std::move(fewer);
        if (runs.size() <= max_runs) return level;
    }
    std::stable_sort(runs.begin(), runs.end(), cheaper);
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(max_runs), runs.end());
    return COARSEST_GRID;
}

}  // namespace

ScriptedEvent jump_event(long long frame, bool press) {
    ScriptedEvent e{frame, {}};
    e.step.event = press ? Event::key_down(keys::SPACE) : Event::key_up(keys::SPACE);
    return e;
}

bool is_press(const ScriptedEvent& e) {
    return e.step.kind == ScriptStep::Kind::Event && play_control(e.step.event) == PlayControl::Press;
}

void hand_over(PlaytestSim& sim, const ScriptedEvent& e) {
    if (e.step.kind != ScriptStep::Kind::Event) return;
    const std::optional<PlayControl> control = play_control(e.step.event);
    if (control == PlayControl::Press) sim.press();
    if (control == PlayControl::Release) sim.release();
}

void hand_over(PlaytestSim& sim, const std::vector<ScriptedEvent>& events, std::size_t& next, long long frame) {
    for (; next < events.size() && events[next].frame == frame; ++next) hand_over(sim, events[next]);
}

int box_column(const PlaytestSim& sim) { return floor_div(sim.player_rect().right() - 1, CELL); }

SolveResult solve_level(const LevelData& level, const SolveLimits& limits) {
    const auto world = std::make_shared<const PlayWorld>(build_play_world(level));
    const ObjectNames names(level);
    // Frames are counted in 32 bits in the input histories: two years of play.
    const long long last_frame = std::min<long long>(
        limits.max_frames > 0 ? limits.max_frames : frames_past_end_wall(*world), INT32_MAX);
    const std::size_t max_frontier = std::max<std::size_t>(limits.max_frontier, 1);

    SolveResult result;
    NearbyWorlds nearby(world);
    bool moved = false;
    NearbyWorld near = nearby.around(world->start_x, moved);
    std::vector<PathNode> nodes;
    std::vector<Run> frontier;
    frontier.push_back(Run{PlaytestSim(near.world)});
    int thin_from = 1;
    std::size_t compact_at = PATH_NODES_BEFORE_COMPACTING;
    int death_column = 0;
    bool any_death = false;
    std::set<Killer> killers;
    std::map<std::pair<int, int>, long long> death_spots;
    // Copied out at every return.
    const auto record_deaths = [&] {
        for (const auto& [at, runs] : death_spots) result.deaths.push_back({at.first, at.second, runs});
    };

    for (long long f = 1; f <= last_frame && !frontier.empty(); ++f) {
        result.frame = f;
        std::vector<Run> next;
        std::vector<Run> completed;
        Merger merger(Grid{}, next, frontier.size() * 2);
        // Every live run stands where the first does.
        const NearbyWorld& now = nearby.around(frontier.front().sim.player.px, moved);
        if (moved) {
            for (Run& run : frontier) {
                renumber(run.sim.player.orb_used, near.orbs, now.orbs);
                renumber(run.sim.player.portal_used, near.portals, now.portals);
                run.sim.move_to_world(now.world);
            }
            near = now;
        }
        for (Run& run : frontier) {
            const int parent = run.path;
            const std::span<const Action> actions = run.sim.jump_held ? std::span<const Action>(WHEN_HELD)
                                                                      : std::span<const Action>(WHEN_RELEASED);
            for (Action a : actions) {
                Run step = run;
                apply(step.sim, a);
                step.sim.update();
                ++result.runs_stepped;
                if (step.sim.player.dead) {
                    const Rect box = step.sim.player_rect();
                    ++death_spots[{floor_div(box.centerx(), DEATH_SPOT_PX) * DEATH_SPOT_PX,
                                   floor_div(box.centery(), DEATH_SPOT_PX) * DEATH_SPOT_PX}];
                    const int column = box_column(step.sim);
                    if (!any_death || column > death_column) {
                        any_death = true;
                        death_column = column;
                        killers.clear();
                        // Its input now, before compacting drops the history of a dead run.
                        result.events = events_of(nodes, parent);
                        for (bool press : action_keys(a)) result.events.push_back(jump_event(f, press));
                    }
                    if (column == death_column)
                        for (Killer& k : killers_of(step.sim, names)) killers.insert(std::move(k));
                    continue;
                }
                forget_the_past(step.sim);
                step.presses += action_presses(a);
                step.held += step.sim.jump_held ? 1 : 0;
                if (a != Action::None) {
                    step.path = static_cast<int>(nodes.size());
                    nodes.push_back({parent, static_cast<std::int32_t>(f), a});
                }
                if (step.sim.player.completed)
                    completed.push_back(std::move(step));
                else
                    merger.add(std::move(step));
            }
        }
        if (!completed.empty()) {
            std::stable_sort(completed.begin(), completed.end(), cheaper);
            for (const Run& run : completed) {
                std::vector<ScriptedEvent> events = events_of(nodes, run.path);
                if (!replays_to_completion(world, events, f)) continue;
                result.outcome = SolveOutcome::Completed;
                result.events = std::move(events);
                result.presses = run.presses;
                record_deaths();
                return result;
            }
        }
        if (next.size() > max_frontier) {
            // The grid that sufficed last time, or one finer, is the place to start.
            thin_from = std::max(1, thin(next, max_frontier, thin_from) - 1);
            ++result.thinned_frames;
        }
        result.widest_frontier = std::max(result.widest_frontier, next.size());
        frontier = std::move(next);
        if (nodes.size() > compact_at) {
            compact_paths(nodes, frontier);
            compact_at = std::max(PATH_NODES_BEFORE_COMPACTING, 2 * nodes.size());
        }
    }

    if (!frontier.empty()) {
        result.outcome = SolveOutcome::OutOfFrames;
        result.events = events_of(nodes, frontier.front().path);
        result.furthest_column = box_column(frontier.front().sim);
        result.passed_end_wall = frontier.front().sim.player_rect().x >= world->end_wall_rect.right();
        record_deaths();
        return result;
    }
    result.outcome = SolveOutcome::NoWayThrough;
    result.furthest_column = death_column;
    record_deaths();
    result.killers.assign(killers.begin(), killers.end());
    std::sort(result.killers.begin(), result.killers.end(), [](const Killer& a, const Killer& b) {
        // Objects by column and row, then the floor and the ceiling.
        if (a.has_cell != b.has_cell) return a.has_cell;
        return std::tie(a.gx, a.gy, a.id) < std::tie(b.gx, b.gy, b.id);
    });
    return result;
}

ColumnStart start_at_column(const LevelData& level, int column, const SolveLimits& limits) {
    const SolveResult solved = solve_level(level, limits);
    ColumnStart start;
    PlaytestSim sim(level);
    std::size_t next = 0;
    for (long long f = 0;; ++f) {
        if (sim.player.dead || sim.player.completed) break;
        start.furthest_column = std::max(start.furthest_column, box_column(sim));
        if (box_column(sim) >= column) {
            start.sim = sim;
            start.frame = f;
            break;
        }
        if (f >= solved.frame) break;
        hand_over(sim, solved.events, next, f + 1);
        sim.update();
    }
    return start;
}
