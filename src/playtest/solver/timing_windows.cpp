#include "playtest/solver/timing_windows.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "playtest/sim/play_run.hpp"
#include "playtest/sim/play_world.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "playtest/solver/search_runs.hpp"

namespace {

// One press of the run: its event's place in the list, and its release's
// (none when it is held to the end).
struct Press {
    std::size_t press;
    std::optional<std::size_t> release;
};

// The original run, as the state before each frame's events: before[f] is
// the run at the start of frame f (from 1), before its events.
class Baseline {
public:
    Baseline(std::shared_ptr<const PlayWorld> world, const std::vector<ScriptedEvent>& events) {
        PlaytestSim sim(std::move(world));
        before_.push_back(sim);  // frame 0 is never played
        const PlayedRun played = play_run(sim, events, RUN_FOREVER,
                                          {.before = [this](const PlaytestSim& now, long long, const FrameControls&) {
                                              before_.push_back(now);
                                              return true;
                                          }});
        completed_ = played.end == PlayedRun::End::Completed;
    }
    bool completed() const { return completed_; }
    long long last_frame() const { return static_cast<long long>(before_.size()) - 1; }
    const PlaytestSim& before(long long f) const { return before_[static_cast<std::size_t>(f)]; }

private:
    std::vector<PlaytestSim> before_;
    bool completed_ = false;
};

// Whether the run with these events still completes the level. They differ
// from the original's from frame `from` on and agree again after frame
// `until`; past that, meeting the original's state means meeting its end.
bool completes(const Baseline& base, const std::vector<ScriptedEvent>& events, long long from, long long until,
               long long& reach) {
    const long long start = std::clamp<long long>(from, 1, base.last_frame());
    PlaytestSim sim = base.before(start);
    // A run that neither dies nor completes has passed the end wall, out of
    // sight, long before this.
    const long long give_up = 2 * base.last_frame() + 600;
    const PlayedRun played =
        play_run(sim, events, give_up,
                 {.before = [&](const PlaytestSim& now, long long f, const FrameControls&) {
                      return !(f > until && f <= base.last_frame() && now.goes_on_like(base.before(f)));
                  }},
                 start);
    reach = std::max(reach, played.frame + 1);
    switch (played.end) {
    case PlayedRun::End::Stopped: return base.completed();
    case PlayedRun::End::Completed: return true;
    case PlayedRun::End::Died:
    case PlayedRun::End::Until: break;
    }
    return false;
}

std::vector<Press> presses_of(const std::vector<ScriptedEvent>& events) {
    std::vector<Press> presses;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!is_press(events[i])) continue;
        // A run's events alternate: a press's release, if any, comes next.
        Press p{i, std::nullopt};
        if (i + 1 < events.size() && !is_press(events[i + 1])) p.release = i + 1;
        presses.push_back(p);
    }
    return presses;
}

// The events with press k and its release moved by `by` frames.
std::vector<ScriptedEvent> moved(const std::vector<ScriptedEvent>& events, const Press& k, long long by) {
    std::vector<ScriptedEvent> out = events;
    out[k.press].frame += by;
    if (k.release) out[*k.release].frame += by;
    // The other events keep their order among themselves and before or after
    // the moved ones: a frame's events go in list order.
    std::stable_sort(out.begin(), out.end(), [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return out;
}

// The most runs a search for a way on carries from one frame to the next.
constexpr std::size_t WAY_ON_WIDTH = 100;

// Whether some input from here on completes the level, from `start`, the
// state after frame `frame`: a search as the solver's, which succeeds as
// soon as a run plays on exactly as the found run does or completes, and
// gives up after FREE_SEARCH_FRAMES.
bool way_on(const Baseline& base, const std::vector<ScriptedEvent>& events, PlaytestSim start, long long frame,
            long long& reach) {
    std::vector<Run> frontier{Run{std::move(start)}};
    const StateGrid grid = grid_at(0);
    for (long long f = frame + 1; f <= frame + FREE_SEARCH_FRAMES && !frontier.empty(); ++f) {
        reach = std::max(reach, f);
        if (f <= base.last_frame()) {
            const PlaytestSim& found = base.before(f);
            const StateKey key = found.state_key(grid);
            for (const Run& run : frontier) {
                if (run.sim.goes_on_like(found)) return base.completed();
                // Close to the found run: its inputs from here may do, which
                // only playing them tells.
                if (run.sim.state_key(grid) != key) continue;
                PlaytestSim on = run.sim;
                const PlayedRun played = play_run(on, events, RUN_FOREVER, {}, f);
                reach = std::max(reach, played.frame + 1);
                if (played.end == PlayedRun::End::Completed) return true;
            }
        }
        std::vector<Run> next;
        Merger merger(grid_at(0), next, frontier.size() * 2);
        for (const Run& run : frontier) {
            const std::span<const Action> actions = run.sim.jump_held ? std::span<const Action>(WHEN_HELD)
                                                                      : std::span<const Action>(WHEN_RELEASED);
            for (Action a : actions) {
                Run step = run;
                step.sim.play_frame(controls_of(a));
                if (step.sim.player.dead) continue;
                if (step.sim.player.completed) return true;
                step.presses += action_presses(a);
                step.held += step.sim.jump_held ? 1 : 0;
                merger.add(std::move(step));
            }
        }
        if (next.size() > WAY_ON_WIDTH) thin(next, WAY_ON_WIDTH, 1);
        frontier = std::move(next);
    }
    return false;
}

// Whether press k, made in frame t with the inputs before it as the run has
// them, leaves some way to complete the level.
bool way_on_with_press_at(const Baseline& base, const std::vector<ScriptedEvent>& events, const Press& k,
                          long long t, long long& reach) {
    // The run is as found up to the earlier of t and the press's own frame.
    const long long from = std::clamp<long long>(std::min(t, events[k.press].frame), 1, base.last_frame());
    std::vector<ScriptedEvent> before(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(k.press));
    before.push_back(jump_event(t, true));
    PlaytestSim sim = base.before(from);
    const PlayedRun played = play_run(sim, before, t, {}, from);
    reach = std::max(reach, played.frame + 1);
    switch (played.end) {
    case PlayedRun::End::Completed: return true;
    case PlayedRun::End::Died:
    case PlayedRun::End::Stopped: return false;
    case PlayedRun::End::Until: break;
    }
    return way_on(base, events, std::move(sim), t, reach);
}

// reach: one past the last frame any replay played, or whose state of the
// found run it read.
PressWindow window_of(const Baseline& base, const std::vector<ScriptedEvent>& events, const std::vector<Press>& presses,
                      std::size_t k, long long& reach) {
    const Press& p = presses[k];
    const long long at = events[p.press].frame;
    const long long released = p.release ? events[*p.release].frame : at;
    PressWindow w;
    w.number = static_cast<int>(k) + 1;
    w.frame = at;
    w.column = box_column(base.before(std::min(at + 1, base.last_frame())));
    reach = std::max(reach, std::min(at + 1, base.last_frame()) + 1);
    // The press may not go before the previous press's release, nor its
    // release past the next press: the order of presses stays.
    const long long floor_frame = k > 0 ? (presses[k - 1].release ? events[*presses[k - 1].release].frame
                                                                  : events[presses[k - 1].press].frame)
                                        : 1;
    const long long ceiling_frame = k + 1 < presses.size() ? events[presses[k + 1].press].frame : base.last_frame();
    w.earliest = w.latest = at;
    for (long long d = -1;; --d) {
        if (at + d < floor_frame) {
            w.cut_before = k > 0;
            break;
        }
        if (!completes(base, moved(events, p, d), at + d, released, reach)) break;
        w.earliest = at + d;
    }
    for (long long d = 1;; ++d) {
        if (released + d > ceiling_frame) {
            reach = std::max(reach, ceiling_frame + 1);
            w.cut_after = k + 1 < presses.size();
            break;
        }
        if (!completes(base, moved(events, p, d), at, released + d, reach)) break;
        w.latest = at + d;
    }
    // Every frame of the fixed window leaves a way on, the run's own later
    // presses: only the frames beyond it are searched.
    w.free_earliest = w.earliest;
    w.free_latest = w.latest;
    for (long long t = w.earliest - 1; t >= std::max(floor_frame, w.earliest - FREE_WINDOW_REACH); --t) {
        if (!way_on_with_press_at(base, events, p, t, reach)) break;
        w.free_earliest = t;
    }
    for (long long t = w.latest + 1; t <= w.latest + FREE_WINDOW_REACH; ++t) {
        if (!way_on_with_press_at(base, events, p, t, reach)) break;
        w.free_latest = t;
    }
    return w;
}

}  // namespace

namespace {

// Whether two runs have the same events up to frame `until`, not included.
bool same_events_before(const std::vector<ScriptedEvent>& a, const std::vector<ScriptedEvent>& b, long long until) {
    std::size_t i = 0;
    for (; i < a.size() && i < b.size() && a[i].frame < until && b[i].frame < until; ++i)
        if (a[i].frame != b[i].frame || is_press(a[i]) != is_press(b[i])) return false;
    return !(i < a.size() && a[i].frame < until) && !(i < b.size() && b[i].frame < until);
}

}  // namespace

std::vector<PressWindow> press_windows(const LevelData& level, const std::vector<ScriptedEvent>& events,
                                       unsigned threads) {
    return press_windows(level, events, threads, nullptr, 0);
}

std::vector<PressWindow> press_windows(const LevelData& level, const std::vector<ScriptedEvent>& events,
                                       unsigned threads, WindowMemory* memory, long long same_before_frame) {
    const Baseline base(std::make_shared<const PlayWorld>(build_play_world(level)), events);
    const std::vector<Press> presses = presses_of(events);
    std::vector<PressWindow> windows(presses.size());
    std::vector<long long> reach(presses.size(), 0);
    // A press whose every replay played before the level changes, on the
    // same inputs, has the window it had.
    std::vector<bool> known(presses.size(), false);
    if (memory)
        for (std::size_t k = 0; k < presses.size() && k < memory->windows.size(); ++k)
            if (memory->reach[k] < same_before_frame && same_events_before(memory->events, events, memory->reach[k])) {
                windows[k] = memory->windows[k];
                reach[k] = memory->reach[k];
                known[k] = true;
            }
    // Each press is tried apart from the others: the presses are shared out.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < presses.size(); k = next++)
            if (!known[k]) windows[k] = window_of(base, events, presses, k, reach[k]);
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < std::max(1u, threads); ++t) helpers.emplace_back(work);
        work();
    }
    if (memory) *memory = {events, windows, reach};
    return windows;
}

double attempts_estimate(const std::vector<PressWindow>& windows, double spread) {
    double chance = 1.0;
    for (const PressWindow& w : windows) {
        // Aimed at the middle, the press lands inside while its error is
        // under half the window's width.
        const double half = static_cast<double>(w.free_width()) / 2.0;
        chance *= spread > 0.0 ? std::erf(half / (spread * std::sqrt(2.0))) : 1.0;
    }
    return chance > 0.0 ? std::max(1.0, 1.0 / chance) : HUGE_VAL;
}
