#pragma once

#include <string>
#include <vector>

#include "media/platform.hpp"

// A Platform whose pointer, buttons, modifiers and clipboard are set by whoever drives
// the program (a script, a test), with a music player that plays nothing and
// records what was asked of it.
class ScriptedPlatform : public Platform {
public:
    Point pointer_pos{};
    MouseButtons held{};
    Modifiers mods{};
    std::string clipboard;
    std::vector<std::string> music_log;  // "load <file>", "volume <v>", "play", "stop"
    // A benchmark of what a user's frames cost lets background work run on.
    bool exact_replay = true;

    Point pointer() const noexcept override { return pointer_pos; }
    MouseButtons buttons() const noexcept override { return held; }
    Modifiers modifiers() const noexcept override { return mods; }
    std::string clipboard_text() const override { return clipboard; }
    void set_clipboard_text(const std::string& text) noexcept override { clipboard = text; }
    void music_load(const std::filesystem::path& file) noexcept override { log("load " + file.string()); }
    void music_set_volume(double v) noexcept override { log("volume " + std::to_string(v)); }
    void music_play_looping() noexcept override { log("play"); }
    void music_stop() noexcept override { log("stop"); }
    bool replays_exactly() const noexcept override { return exact_replay; }

private:
    // A long headless run must not grow without bound.
    void log(std::string entry) {
        if (music_log.size() >= 10'000) music_log.erase(music_log.begin(), music_log.begin() + 5'000);
        music_log.push_back(std::move(entry));
    }
};
