#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/event.hpp"
#include "media/platform.hpp"
#include "media/surface.hpp"

struct SDL_Window;

// Brings the media layer up and down: display, image decoding, fonts, audio.
// A part that fails (audio without a sound card) does not stop the rest.
class MediaSystem {
public:
    MediaSystem();
    ~MediaSystem();
    MediaSystem(const MediaSystem&) = delete;
    MediaSystem& operator=(const MediaSystem&) = delete;
    bool audio_ok() const { return audio_ok_; }

private:
    bool audio_ok_ = false;
};

// The program's one window and the picture every screen draws on. The
// picture keeps its size whatever the window's: the window manager may resize
// and maximise the window, which shows the picture scaled to fit, and pointer
// positions are turned back into picture pixels.
class Window {
public:
    // Opens at the picture's size w x h, or smaller where the screen's usable
    // area is smaller.
    Window(int w, int h, const std::string& caption);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    explicit operator bool() const { return window_ != nullptr; }
    Surface& screen() { return screen_; }

    // Every waiting event, in order of arrival, as one batch, with pointer
    // positions in picture pixels.
    std::vector<Event> poll_events();
    // Whether anything reached the window since the last call: any event,
    // its own ones too (resized, uncovered), which the batch leaves out but
    // after which the picture must be shown again.
    bool take_touched() noexcept;
    void present();

    // The picture pixel under a pointer position of the window's.
    Point picture_point(Point window_point) const noexcept;

private:
    void fit_to_screen(const std::string& caption);
    // After the window opens and each time its size changes.
    void lay_out();

    SDL_Window* window_ = nullptr;
    Size picture_;
    Surface screen_;
    // The window's pixels when the picture is drawn apart from them (a window
    // of another size or pixel format); empty when the picture is drawn
    // straight into them.
    Surface output_;
    bool screen_borrowed_ = false;
    Size window_size_;
    Size output_size_;
    // From the start: the first frame is always shown.
    bool touched_ = true;
};

// Sleeps so that no more than fps frames run per second. It sleeps the whole
// wait: a loop that only keeps its pace, as an idle screen's does, costs next
// to nothing.
class FrameClock {
public:
    explicit FrameClock(int fps);
    void tick();

private:
    std::uint64_t frame_ticks_;
    std::uint64_t last_ = 0;
};

// The Platform backed by SDL's input state and SDL_mixer.
class SdlPlatform : public Platform {
public:
    // Pointer positions are read in the picture's pixels of window.
    explicit SdlPlatform(const Window& window);
    ~SdlPlatform() override;
    Point pointer() const noexcept override;
    MouseButtons buttons() const noexcept override;
    Modifiers modifiers() const noexcept override;
    std::string clipboard_text() const override;
    void set_clipboard_text(const std::string& text) noexcept override;
    void music_load(const std::filesystem::path& file) noexcept override;
    void music_set_volume(double volume) noexcept override;
    void music_play_looping() noexcept override;
    void music_stop() noexcept override;

private:
    const Window& window_;
    struct Music;
    std::unique_ptr<Music> music_;
};

// The folder that holds the running program.
std::filesystem::path executable_dir();

// Shuts the media layer down and ends the process at once with status.
[[noreturn]] void quit_process(int status);
