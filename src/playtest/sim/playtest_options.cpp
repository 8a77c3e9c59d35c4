#include "playtest/sim/playtest_options.hpp"

#include <algorithm>
#include <cmath>

std::string level_music_file(const LevelData& level) {
    if (!level.is_object()) return {};
    auto settings = level.find("settings");
    if (settings == level.end() || !settings->is_object()) return {};
    auto music = settings->find("music");
    if (music == settings->end() || !music->is_string()) return {};
    return music->get<std::string>();
}

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Rejecting every separator also rejects absolute paths and drive-less
    // roots; a NUL would cut the name short in the media layer.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

double music_volume_setting(const nlohmann::ordered_json& stored) {
    if (!stored.is_number()) return 0.5;
    double v = stored.get<double>();
    if (std::isnan(v)) return 0.5;
    return std::clamp(v, 0.0, 1.0);
}
