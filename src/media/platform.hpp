#pragma once

#include <filesystem>

#include "media/rect.hpp"

struct MouseButtons {
    bool left = false;
    bool middle = false;
    bool right = false;
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// What a scene asks of the media layer at the moment of a call: the pointer,
// the held buttons and modifier keys, and the music player. The program uses
// the SDL-backed one; tests substitute a fake they can set.
class Platform {
public:
    virtual ~Platform() = default;

    virtual Point pointer() const = 0;
    virtual MouseButtons buttons() const = 0;
    virtual Modifiers modifiers() const = 0;

    // Music: one piece streamed at a time. None of these may fail; a file that
    // cannot be loaded or played gives silence.
    virtual void music_load(const std::filesystem::path& file) = 0;
    virtual void music_set_volume(double volume) = 0;  // 0 to 1
    virtual void music_play_looping() = 0;
    virtual void music_stop() = 0;
};
