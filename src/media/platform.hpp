#pragma once

#include <filesystem>
#include <string>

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
// the held buttons and modifier keys, the system clipboard and the music
// player. The program uses
// the SDL-backed one; tests substitute a fake they can set.
class Platform {
public:
    virtual ~Platform() = default;

    virtual Point pointer() const noexcept = 0;
    virtual MouseButtons buttons() const noexcept = 0;
    virtual Modifiers modifiers() const noexcept = 0;

    // The system clipboard's text: empty when it holds none or cannot be read.
    virtual std::string clipboard_text() const = 0;
    // Puts text on the system clipboard; a clipboard that cannot take it
    // keeps what it held.
    virtual void set_clipboard_text(const std::string& text) noexcept = 0;

    // Music: one piece streamed at a time. None of these fails; a file that
    // cannot be loaded or played gives silence.
    virtual void music_load(const std::filesystem::path& file) noexcept = 0;
    virtual void music_set_volume(double volume) noexcept = 0;  // 0 to 1
    virtual void music_play_looping() noexcept = 0;
    virtual void music_stop() noexcept = 0;

    // Whether every frame must come out the same on each run of the same
    // input: work a scene does in the background is then waited for in the
    // frame that asked for it, as a script's replay needs.
    virtual bool replays_exactly() const noexcept { return false; }
};
