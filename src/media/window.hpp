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

// The program's one window and its back buffer.
class Window {
public:
    Window(int w, int h, const std::string& caption);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    explicit operator bool() const { return window_ != nullptr; }
    Surface& screen() { return screen_; }

    // Every waiting event, in order of arrival, as one batch.
    std::vector<Event> poll_events();
    void present();

private:
    SDL_Window* window_ = nullptr;
    Surface screen_;
    bool own_buffer_ = false;
};

// Sleeps so that no more than fps frames run per second.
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
    SdlPlatform();
    ~SdlPlatform() override;
    Point pointer() const noexcept override;
    MouseButtons buttons() const noexcept override;
    Modifiers modifiers() const noexcept override;
    void music_load(const std::filesystem::path& file) noexcept override;
    void music_set_volume(double volume) noexcept override;
    void music_play_looping() noexcept override;
    void music_stop() noexcept override;

private:
    struct Music;
    std::unique_ptr<Music> music_;
};

// The folder that holds the running program.
std::filesystem::path executable_dir();

// Shuts the media layer down and ends the process at once with status.
[[noreturn]] void quit_process(int status);
