#pragma once

// The pieces of the solver's search: the actions a run can take in a frame,
// the runs and their shared input histories, the merging and thinning of a
// frame's runs, and the naming of what ended a run. Used by the solver and
// by the search for the timing windows with the later presses free.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/catalogue.hpp"
#include "content/player_modes.hpp"
#include "content/world.hpp"
#include "playtest/sim/play_run.hpp"
#include "playtest/sim/play_world.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "playtest/sim/real_math.hpp"
#include "playtest/solver/solver.hpp"

// What a run does with the jump control before one frame's update. A press
// while the control is held is a release and a press again.
enum class Action : std::uint8_t { None, Press, Tap, Release, Repress, RepressRelease };

inline const std::vector<bool>& action_keys(Action a) {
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

inline int action_presses(Action a) { return a == Action::None || a == Action::Release ? 0 : 1; }

// Cheapest first: without a press, then a press kept held, then a tap.
inline constexpr Action WHEN_RELEASED[] = {Action::None, Action::Press, Action::Tap};
inline constexpr Action WHEN_HELD[] = {Action::None, Action::Release, Action::Repress, Action::RepressRelease};

// An action as the controls of its frame.
inline FrameControls controls_of(Action a) {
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

inline bool cheaper(const Run& a, const Run& b) {
    return a.presses != b.presses ? a.presses < b.presses : a.held < b.held;
}

// How finely runs are told apart. Level 0 is each mode's own finest grid
// (exact for the modes that land on whole pixels and repeat exactly); each
// further level doubles a coarse grid for every mode, to thin out a frontier
// grown too wide.
inline StateGrid grid_at(int level) {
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
inline constexpr int COARSEST_GRID = 12;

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
inline std::vector<Killer> killers_of(const PlaytestSim& sim, const ObjectNames& names) {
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

inline std::vector<ScriptedEvent> events_of(const std::vector<PathNode>& nodes, int path) {
    std::vector<const PathNode*> chain;
    for (int at = path; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
        chain.push_back(&nodes[static_cast<std::size_t>(at)]);
    std::vector<ScriptedEvent> events;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (bool press : action_keys((*it)->action)) events.push_back(jump_event((*it)->frame, press));
    return events;
}

// Keeps the input histories of the given runs only, once the dropped ones
// have piled up: the live runs and those a search keeps to go on from.
inline void compact_paths(std::vector<PathNode>& nodes, const std::vector<std::vector<Run>*>& lists) {
    std::vector<int> keep(nodes.size(), 0);
    for (const std::vector<Run>* runs : lists)
        for (const Run& r : *runs)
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
    for (std::vector<Run>* runs : lists)
        for (Run& r : *runs)
            if (r.path >= 0) r.path = moved[static_cast<std::size_t>(r.path)];
    nodes = std::move(kept);
}

// Histories are compacted when they have grown to this many nodes, or twice
// as many as were live at the last compaction.
inline constexpr std::size_t PATH_NODES_BEFORE_COMPACTING = 1u << 20;

// Thins a frontier grown too wide: coarser grids, from `level` on, until it
// fits, then the cheapest runs. Returns the grid level that sufficed, where
// the next frame's thinning can start.
inline int thin(std::vector<Run>& runs, std::size_t max_runs, int level) {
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
