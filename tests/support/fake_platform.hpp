#pragma once

#include <string>
#include <vector>

#include "media/platform.hpp"

// A Platform whose pointer, buttons and modifiers a test sets, and which
// records what was asked of the music player.
class FakePlatform : public Platform {
public:
    Point pointer_pos{};
    MouseButtons held{};
    Modifiers mods{};
    std::vector<std::string> music_log;  // "load <file>", "volume <v>", "play", "stop"

    Point pointer() const override { return pointer_pos; }
    MouseButtons buttons() const override { return held; }
    Modifiers modifiers() const override { return mods; }
    void music_load(const std::filesystem::path& file) override { music_log.push_back("load " + file.string()); }
    void music_set_volume(double v) override { music_log.push_back("volume " + std::to_string(v)); }
    void music_play_looping() override { music_log.push_back("play"); }
    void music_stop() override { music_log.push_back("stop"); }
};
