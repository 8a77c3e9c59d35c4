#pragma once

#include <optional>

#include "media/event.hpp"

// What an input event asks of a play-test: the jump control (Space, Up or
// the left button) goes down or up, or the player leaves (Escape). Every
// other event means nothing to it.
enum class PlayControl { Press, Release, Leave };

std::optional<PlayControl> play_control(const Event& e);

// One frame's use of the jump control, gathered from the frame's events and
// frozen before its step, as a deterministic replay wants: how often it went
// down, and whether it is held once the frame's events are over (unchanged
// when none came). The three controls share the one flag.
struct FrameControls {
    int presses = 0;
    std::optional<bool> held;

    // Adds the next of the frame's controls; leaving is the scene's business.
    void add(PlayControl c) {
        if (c == PlayControl::Press) {
            ++presses;
            held = true;
        } else if (c == PlayControl::Release) {
            held = false;
        }
    }
    bool operator==(const FrameControls&) const = default;
};
