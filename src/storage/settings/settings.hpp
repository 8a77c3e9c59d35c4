#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "storage/files/atomic_write.hpp"
#include "storage/files/write_result.hpp"

// The user settings as read from "settings.json": the whole object as read,
// unknown members included, and the two members the program uses, each kept
// as stored until it is changed, so that saving writes back what it did not
// change in its own kind. The JSON values live behind the interface: the
// screens that read and change the settings compile without the library.
class UserSettings {
public:
    // The defaults, with no file: the trail on, the volume 0.5.
    UserSettings();
    UserSettings(const UserSettings& other);
    UserSettings& operator=(const UserSettings& other);
    // A moved-from value may only be assigned to or destroyed.
    UserSettings(UserSettings&&) noexcept;
    UserSettings& operator=(UserSettings&&) noexcept;
    ~UserSettings();

    std::filesystem::path settings_file;

    // The stored "wave_trail" by JSON truthiness (false, null, 0, "", [], {}
    // are off).
    bool trail_on() const;
    void set_trail(bool on);
    // The stored "music_volume" as the player takes it (music_volume_setting).
    double music_volume() const;
    // Stores a whole number or a real, each written in its own kind.
    void set_music_volume(int whole);
    void set_music_volume(double real);

    // As read: the whole object (empty without a usable file), and the two
    // members as stored ("wave_trail" true and "music_volume" 0.5 when the
    // file has none).
    const nlohmann::ordered_json& document() const;
    const nlohmann::ordered_json& stored_trail() const;
    const nlohmann::ordered_json& stored_music_volume() const;

private:
    struct Stored;
    std::unique_ptr<Stored> stored_;

    friend UserSettings read_settings(const std::filesystem::path& settings_file) noexcept;
    friend WriteResult save_settings(UserSettings& s, Durability durability) noexcept;
};

// JSON truthiness: false, null, 0, 0.0, "", [] and {} are false.
bool json_truthy(const nlohmann::ordered_json& v) noexcept;

// The stored "music_volume" as the player takes it: a number clamped to 0..1;
// anything else (a string, a boolean, null, NaN) gives the default 0.5.
double music_volume_setting(const nlohmann::ordered_json& stored) noexcept;

// Never fails: a missing or broken file gives the defaults.
UserSettings read_settings(const std::filesystem::path& settings_file) noexcept;

// Sets "wave_trail" and "music_volume" in the document (in place, or appended
// in that order) and rewrites the file safely, unless it already holds
// exactly what would be written. A file there that is not a JSON object is
// kept beside it as "settings.json.unreadable" (and on) first; one too large
// to read is never replaced (Failed).
WriteResult save_settings(UserSettings& s, Durability durability = Durability::Synced) noexcept;

// Whether the editor shows its analysis over the grid: the member
// "editor_analysis" of the settings file, true to show it; off when the file
// has no such member or it is not true.
bool editor_analysis_shown(const UserSettings& s) noexcept;

// Sets "editor_analysis" in the settings file as it is now (in place, or
// appended), leaving every other member as it stands and adding none, and
// rewrites the file as save_settings does, unless it already holds exactly
// that. A file that is not a JSON object is kept beside it first.
WriteResult save_editor_analysis_shown(const std::filesystem::path& settings_file, bool shown,
                                       Durability durability = Durability::Synced) noexcept;
