#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "storage/atomic_file.hpp"
#include "storage/json_text.hpp"
#include "storage/write_if_changed.hpp"

// The user settings as read from "settings.json".
struct UserSettings {
    std::filesystem::path settings_file;
    // The whole object as read, unknown members included; empty without a usable file.
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    // As stored: a truth value by JSON truthiness (false, null, 0, "", [], {} are off).
    nlohmann::ordered_json wave_trail_enabled = true;
    // As stored: whole or real.
    nlohmann::ordered_json music_volume = 0.5;

    bool trail_on() const;
};

// JSON truthiness: false, null, 0, 0.0, "", [] and {} are false.
bool json_truthy(const nlohmann::ordered_json& v);

// The stored "music_volume" as the player takes it: a number clamped to 0..1;
// anything else (a string, a boolean, null, NaN) gives the default 0.5.
double music_volume_setting(const nlohmann::ordered_json& stored);

// Never fails: a missing or broken file gives the defaults.
UserSettings read_settings(const std::filesystem::path& settings_file) noexcept;

// Sets "wave_trail" and "music_volume" in s.settings (in place, or appended in
// that order) and rewrites the file safely, unless it already holds exactly
// what would be written.
WriteOutcome save_settings(UserSettings& s, Durability durability = Durability::Synced);
