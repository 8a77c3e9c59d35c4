#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

// The objects of a level file as (id, gx, gy), sorted, for comparing what a
// session left with what it should have.
namespace level_cells {

using ObjectCell = std::tuple<std::string, int, int>;

inline std::vector<ObjectCell> read(const std::filesystem::path& file) {
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<ObjectCell> out;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return out;
    for (const auto& o : doc["objects"])
        out.emplace_back(o.value("id", ""), o.value("gx", 0), o.value("gy", 0));
    std::sort(out.begin(), out.end());
    return out;
}

// A level file holding these objects, each {"id", "gx", "gy"}.
inline std::string level_text(const std::vector<ObjectCell>& objects, const std::string& name = "L") {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, gx, gy] : objects) list.push_back({{"id", id}, {"gx", gx}, {"gy", gy}});
    return nlohmann::json{{"name", name}, {"objects", list}}.dump();
}

}  // namespace level_cells
