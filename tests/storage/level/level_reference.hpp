#pragma once

// The path every level file took before the level text had its own reader:
// the general document, the missing members added, the general writer. The
// level text tests and the fuzz targets hold the level text to it.

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"

struct LevelReference {
    std::optional<nlohmann::ordered_json> doc;  // nullopt: the level loads as the defaults
};

inline LevelReference reference_read(const std::string& text) {
    LevelReference r;
    auto value = parse_json_text(text);
    if (value && value->is_object()) r.doc = std::move(*value);
    return r;
}

inline void reference_add_missing(nlohmann::ordered_json& doc) {
    const nlohmann::ordered_json defaults = default_level().to_json();
    for (const auto& [key, value] : defaults.items()) {
        if (!doc.contains(key)) doc[key] = value;
    }
}

inline std::string reference_name(const nlohmann::ordered_json& doc) {
    const auto it = doc.find("name");
    if (it == doc.end()) return "Unnamed";
    if (it->is_string()) return it->get<std::string>();
    return it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

inline std::size_t reference_count(const nlohmann::ordered_json& doc) {
    const auto it = doc.find("objects");
    return it != doc.end() && it->is_array() ? it->size() : 0;
}
