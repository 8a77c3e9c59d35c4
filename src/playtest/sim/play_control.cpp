#include "playtest/sim/play_control.hpp"

std::optional<PlayControl> play_control(const Event& e) {
    const bool jump_key = e.key == keys::SPACE || e.key == keys::UP;
    switch (e.type) {
    case EventType::KeyDown:
        if (e.key == keys::ESCAPE) return PlayControl::Leave;
        // Every key-down counts as a press, repeats included.
        if (jump_key) return PlayControl::Press;
        return std::nullopt;
    case EventType::KeyUp:
        if (jump_key) return PlayControl::Release;
        return std::nullopt;
    case EventType::MouseDown:
        if (e.button == 1) return PlayControl::Press;
        return std::nullopt;
    case EventType::MouseUp:
        // The three controls share one flag: releasing one releases all.
        if (e.button == 1) return PlayControl::Release;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
