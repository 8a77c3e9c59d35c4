#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "playtest/sim/play_control.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "script/event_script.hpp"

// A run's input is a list of scripted events by frame, as a script says
// them; the play-test takes from them the jump control's presses and
// releases (play_control). The solver writes its runs with Space alone.

// The jump control going down (key Space) or up (keyup Space) in `frame`.
ScriptedEvent jump_event(long long frame, bool press);
// Whether an event presses the jump control, as the play-test maps it.
bool is_press(const ScriptedEvent& e);

// A run's events read frame by frame as each frame's controls.
class RunInput {
public:
    // Events of frames before `from` are skipped.
    explicit RunInput(const std::vector<ScriptedEvent>& events, long long from = 1);
    // The controls of `frame`; frames are asked in increasing order.
    FrameControls at(long long frame);

private:
    const std::vector<ScriptedEvent>& events_;
    std::size_t next_ = 0;
};

// What a run's replay may watch: the run before each frame's controls, with
// them, and after each frame it goes on from. Either returns false to stop
// the replay there.
struct RunWatch {
    std::function<bool(const PlaytestSim&, long long frame, const FrameControls&)> before = {};
    std::function<bool(const PlaytestSim&, long long frame)> after = {};
};

// How a replay ended, and the last frame it played (from - 1 for none).
struct PlayedRun {
    enum class End { Died, Completed, Stopped, Until } end = End::Until;
    long long frame = 0;
};

constexpr long long RUN_FOREVER = std::numeric_limits<long long>::max();

// Plays frames `from` to `until` of the run on sim, as the play-test plays
// them: each frame its controls, then its step. It ends after the frame in
// which the player dies or completes the level, or where the watch stops it.
PlayedRun play_run(PlaytestSim& sim, const std::vector<ScriptedEvent>& events, long long until,
                   const RunWatch& watch = {}, long long from = 1);
