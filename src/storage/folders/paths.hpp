#pragma once

#include <filesystem>

// The folders everything is found in, all relative to the program's own folder.
struct Paths {
    std::filesystem::path base;        // BASE
    std::filesystem::path assets;      // ASSETS
    std::filesystem::path sprites;     // SPRITES
    std::filesystem::path levels_dir;  // LEVELS_DIR
    // The user settings; the headless tools point it elsewhere so that a
    // user's file does not change what they print or measure.
    std::filesystem::path settings;
    // Earlier versions of the levels (level_history.hpp).
    std::filesystem::path history;

    static Paths from_base(const std::filesystem::path& base) {
        Paths p;
        p.base = base;
        p.assets = base / "assets";
        p.sprites = p.assets / "sprites";
        p.levels_dir = base / "levels";
        p.settings = base / "settings.json";
        p.history = base / "history";
        return p;
    }
    std::filesystem::path font_dir() const { return assets / "font"; }
    std::filesystem::path music_dir() const { return assets / "music"; }
    const std::filesystem::path& settings_file() const { return settings; }
};
