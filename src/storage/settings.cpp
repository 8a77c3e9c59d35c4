/*
 * Loads two user settings from a JSON object file, interprets them and writes them back. Reading
 * keeps the whole object as well as separate copies of the two members, and saving puts those
 * copies back into the object, so unknown members survive the round trip. The copies stay raw
 * JSON; truthiness and clamping are applied only when a value is asked for.
 */
#include "storage/settings.hpp"

#include <algorithm>
#include <cmath>

#include "storage/json_text.hpp"

bool json_truthy(const nlohmann::ordered_json& v) {
    using value_t = nlohmann::ordered_json::value_t;
    switch (v.type()) {
        case value_t::null:
        case value_t::discarded:
            return false;
        case value_t::boolean:
            return v.get<bool>();
        case value_t::number_integer:
            return v.get<std::int64_t>() != 0;
        case value_t::number_unsigned:
            return v.get<std::uint64_t>() != 0;
        case value_t::number_float:
            return v.get<double>() != 0.0;
        case value_t::string:
            // The library counts any string as one value, so ask the string itself.
            return !v.get_ref<const std::string&>().empty();
        case value_t::array:
        case value_t::object:
            return !v.empty();
        case value_t::binary:
            return !v.get_binary().empty();
    }
    return true;
}

double music_volume_setting(const nlohmann::ordered_json& stored) {
    if (!stored.is_number()) return 0.5;
    const double v = stored.get<double>();
    // NaN compares false with both bounds, so clamp would hand it straight through. Otherwise 1.7
    // gives 1.0 and -3 gives 0.0.
    if (std::isnan(v)) return 0.5;
    return std::clamp(v, 0.0, 1.0);
}

bool UserSettings::trail_on() const { return json_truthy(wave_trail_enabled); }

UserSettings read_settings(const std::filesystem::path& settings_file) noexcept {
    UserSettings s;
    s.settings_file = settings_file;
    auto value = read_json_object_file(settings_file);
    if (!value) return s;
    s.settings = std::move(*value);
    // A member the file lacks leaves its default in place; one of an unexpected kind is taken as
    // it is.
    if (auto it = s.settings.find("wave_trail"); it != s.settings.end()) s.wave_trail_enabled = *it;
    if (auto it = s.settings.find("music_volume"); it != s.settings.end()) s.music_volume = *it;
    return s;
}

WriteOutcome save_settings(UserSettings& s, Durability durability) {
    try {
        // Indexing by name throws on a value that is neither an object nor null.
        if (!s.settings.is_object()) s.settings = nlohmann::ordered_json::object();
        // Assigning keeps a member where it stands and appends a new one, so a
        // file written from nothing lists "wave_trail" before "music_volume".
        s.settings["wave_trail"] = s.wave_trail_enabled;
        s.settings["music_volume"] = s.music_volume;
        // No text means the document can't be written in a form that loads again, so the file is
        // left alone.
        const auto text = loadable_file_text(s.settings);
        if (!text) return WriteOutcome::Failed;
        return write_if_changed(s.settings_file, *text, durability);
    } catch (const std::exception&) {
        return WriteOutcome::Failed;
    }
}
