#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "storage/level_file.hpp"

// The level's "settings" entry "music": empty when the level names none, or
// when "settings" or "music" has another type than a hand-edited file should.
std::string level_music_file(const LevelData& level);

// The level file names its music and may come from anyone, so only a plain
// file name inside the music folder is played: not empty, not absolute, no
// '/' or '\\', not "." or "..", no NUL.
bool is_plain_file_name(std::string_view name);

// The stored "music_volume" as the player takes it: a number clamped to 0..1;
// anything else (a string, a boolean, null) gives the default 0.5.
double music_volume_setting(const nlohmann::ordered_json& stored);
