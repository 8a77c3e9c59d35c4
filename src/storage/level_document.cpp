#include "storage/level_document.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Why a grid coordinate cannot be used, or nullptr when it can; the value
// is stored in out.
const char* read_grid_coord(const Json& obj, const char* key, int& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return "is missing";
    // A boolean or a real is not a grid coordinate, even 3.0: the editor
    // only ever writes whole numbers.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(MAX_GRID_COORD)) return "is beyond +-1000000 cells";
        out = static_cast<int>(u);
        return nullptr;
    }
    if (it->is_number_integer()) {
        const auto i = it->get<std::int64_t>();
        if (i < -MAX_GRID_COORD || i > MAX_GRID_COORD) return "is beyond +-1000000 cells";
        out = static_cast<int>(i);
        return nullptr;
    }
    return "is not a whole number";
}

std::optional<long long> read_rotation(const Json& obj) {
    const auto it = obj.find("rot");
    if (it == obj.end()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

std::optional<LevelObjectFields> read_level_object(const nlohmann::ordered_json& obj, std::string* why) {
    try {
        if (!obj.is_object()) {
            if (why) *why = "not an object";
            return std::nullopt;
        }
        LevelObjectFields fields{nullptr, 0, 0, std::nullopt};
        const char* gx_problem = read_grid_coord(obj, "gx", fields.gx);
        const char* gy_problem = read_grid_coord(obj, "gy", fields.gy);
        if (gx_problem || gy_problem) {
            if (why) {
                why->clear();
                if (gx_problem) *why += std::string("gx ") + gx_problem;
                if (gx_problem && gy_problem) *why += "; ";
                if (gy_problem) *why += std::string("gy ") + gy_problem;
            }
            return std::nullopt;
        }
        if (const auto id = obj.find("id"); id != obj.end() && id->is_string()) {
            fields.id = &id->get_ref<const std::string&>();
        }
        fields.rot = read_rotation(obj);
        return fields;
    } catch (const std::exception&) {
        // Only a failed allocation of the reason can land here.
        return std::nullopt;
    }
}

const nlohmann::ordered_json* level_objects(const LevelData& level) {
    if (!level.is_object()) return nullptr;
    const auto it = level.find("objects");
    if (it == level.end() || !it->is_array()) return nullptr;
    return &*it;
}

nlohmann::ordered_json& editable_objects(LevelData& level) {
    // Assigning a fresh object or array to a value of another kind, and
    // adding a member to an object, are the only operations here; neither
    // throws but for memory, which ends the program anyway.
    if (!level.is_object()) level = Json::object();
    Json& objects = level["objects"];
    if (!objects.is_array()) objects = Json::array();
    return objects;
}

std::string level_name_text(const LevelData& level) {
    try {
        if (!level.is_object()) return "Unnamed";
        const auto it = level.find("name");
        if (it == level.end()) return "Unnamed";
        if (it->is_string()) return it->get<std::string>();
        // A hand-edited name of another type shows as its JSON text; bytes
        // that are not UTF-8 become the replacement character rather than throw.
        return it->dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "Unnamed";
    }
}

void set_level_name(LevelData& level, const std::string& name) {
    try {
        if (!level.is_object()) level = Json::object();
        level["name"] = name;
    } catch (const std::exception&) {
        // Out of memory: the document keeps its old name.
    }
}

std::string level_music_file(const LevelData& level) {
    if (!level.is_object()) return {};
    const auto settings = level.find("settings");
    if (settings == level.end() || !settings->is_object()) return {};
    const auto music = settings->find("music");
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
    const double v = stored.get<double>();
    if (std::isnan(v)) return 0.5;
    return std::clamp(v, 0.0, 1.0);
}
