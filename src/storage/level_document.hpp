#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "storage/level_file.hpp"

// Grid cells beyond this many columns or rows from the origin are not read:
// their pixel coordinates would overflow the world's integer rectangles.
constexpr int MAX_GRID_COORD = 1'000'000;

// One entry of a level's object list as every reader takes it (play world,
// `check`, editor).
struct LevelObjectFields {
    const std::string* id;         // nullptr when "id" is missing or not text
    int gx;                        // whole-number JSON integers within +-MAX_GRID_COORD
    int gy;                        // (a boolean or a real such as 3.0 is not)
    std::optional<long long> rot;  // a whole-number "rot", else nullopt
};

// nullopt when obj is not an object or lacks a usable gx/gy; why (if given)
// gets a short human reason such as "gx is not a whole number" or
// "gy is beyond +-1000000 cells", naming every unusable coordinate.
std::optional<LevelObjectFields> read_level_object(const nlohmann::ordered_json& obj, std::string* why = nullptr);

// The object list when the document is an object and "objects" an array, else nullptr.
const nlohmann::ordered_json* level_objects(const LevelData& level);

// The object list ready to be edited in place: makes the document an object
// and "objects" an array when they are not (a missing or non-array "objects"
// becomes []). Never throws.
nlohmann::ordered_json& editable_objects(LevelData& level);

// The level's name as text: a string as it stands; a missing name "Unnamed";
// any other JSON value as its compact JSON text.
std::string level_name_text(const LevelData& level);

// Stores name as the document's "name" (in place, or appended); a document
// that is not an object becomes one first. Never throws.
void set_level_name(LevelData& level, const std::string& name);

// The level's "settings" entry "music": empty when the level names none, or
// when "settings" or "music" has another type than a hand-edited file should.
std::string level_music_file(const LevelData& level);

// The level file names its music and may come from anyone, so only a plain
// file name inside the music folder is played: not empty, not absolute, no
// '/' or '\\', not "." or "..", no NUL.
bool is_plain_file_name(std::string_view name);

// The stored "music_volume" as the player takes it: a number clamped to 0..1;
// anything else (a string, a boolean, null, NaN) gives the default 0.5.
double music_volume_setting(const nlohmann::ordered_json& stored);
