/*
 * Replays scripted events on a simulation, one frame at a time. play_run asks RunInput for each
 * frame's controls, and RunInput walks the list with a single index that never goes back. The
 * events must therefore be sorted by frame, and no frame that has events may be skipped: its
 * events would hold up all later ones.
 */
#include "playtest/sim/play_run.hpp"

#include <algorithm>

namespace {

std::optional<PlayControl> control_of(const ScriptedEvent& e) {
    if (e.step.kind != ScriptStep::Kind::Event) return std::nullopt;
    return play_control(e.step.event);
}

}  // namespace

ScriptedEvent jump_event(long long frame, bool press) {
    ScriptedEvent e{frame, {}};
    e.step.event = press ? Event::key_down(keys::SPACE) : Event::key_up(keys::SPACE);
    return e;
}

bool is_press(const ScriptedEvent& e) { return control_of(e) == PlayControl::Press; }

// Keeps a reference to the list, which must outlive this reader.
RunInput::RunInput(const std::vector<ScriptedEvent>& events, long long from)
    : events_(events),
      next_(static_cast<std::size_t>(
          std::find_if(events.begin(), events.end(), [from](const ScriptedEvent& e) { return e.frame >= from; }) -
          events.begin())) {}

FrameControls RunInput::at(long long frame) {
    FrameControls controls;
    // Leave events and other steps are passed over without effect.
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_)
        if (const auto c = control_of(events_[next_]); c && *c != PlayControl::Leave) controls.add(*c);
    return controls;
}

PlayedRun play_run(PlaytestSim& sim, const std::vector<ScriptedEvent>& events, long long until,
                   const RunWatch& watch, long long from) {
    RunInput input(events, from);
    PlayedRun played{PlayedRun::End::Until, from - 1};
    for (long long f = from; f <= until; ++f) {
        const FrameControls controls = input.at(f);
        // Frame f is not played yet: a stop before frame 5 reports 4, one after it 5.
        if (watch.before && !watch.before(sim, f, controls)) return {PlayedRun::End::Stopped, f - 1};
        sim.play_frame(controls);
        played.frame = f;
        // Death and completion come first, so watch.after never sees the final frame.
        if (sim.player.dead) return {PlayedRun::End::Died, f};
        if (sim.player.completed) return {PlayedRun::End::Completed, f};
        if (watch.after && !watch.after(sim, f)) return {PlayedRun::End::Stopped, f};
    }
    return played;
}
