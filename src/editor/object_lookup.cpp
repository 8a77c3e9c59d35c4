#include "editor/object_lookup.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "storage/level_document.hpp"

std::optional<Cell> object_cell(const nlohmann::ordered_json& obj) {
    const auto fields = read_level_object(obj);
    if (!fields) return std::nullopt;
    return Cell{fields->gx, fields->gy};
}

bool same_fields(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !same_fields(*it, *other)) return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same_fields(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

bool ObjectLookup::in_step(const Json& objects) const {
    return objects.is_array() && keys_.size() == objects.size();
}

void ObjectLookup::build(const Json& objects) {
    keys_.clear();
    cells_.clear();
    shared_.clear();
    columns_.clear();
    if (!objects.is_array()) return;
    keys_.reserve(objects.size());
    for (const auto& obj : objects) {
        const Key k = next_++;
        keys_.push_back(k);
        if (auto c = object_cell(obj)) {
            // A later object in the same cell wins it.
            if (cells_.count(*c)) shared_.insert(*c);
            cells_[*c] = k;
            add_to_column(c->gx, k);
        }
    }
}

std::optional<ObjectLookup::Key> ObjectLookup::at(Cell c) const {
    auto it = cells_.find(c);
    if (it == cells_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> ObjectLookup::index_of(Key k) const {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k);
    if (it == keys_.end() || *it != k) return std::nullopt;
    return static_cast<std::size_t>(it - keys_.begin());
}

ObjectLookup::Key ObjectLookup::append(Json& objects, const std::string& id, Cell c) {
    Json obj = Json::object();
    obj["id"] = id;
    obj["gx"] = c.gx;
    obj["gy"] = c.gy;
    objects.push_back(std::move(obj));
    const Key k = next_++;
    keys_.push_back(k);
    cells_[c] = k;
    add_to_column(c.gx, k);
    return k;
}

std::optional<ObjectLookup::Key> ObjectLookup::remove_at(Json& objects, Cell c) {
    auto held = cells_.find(c);
    if (held == cells_.end()) return std::nullopt;
    const Key held_key = held->second;
    const auto index = index_of(held_key);
    cells_.erase(held);
    if (!index) return std::nullopt;
    // An equal object stands in the same cell, so the column holds every
    // candidate, in list order.
    const Json& target = objects[*index];
    std::size_t first = *index;
    if (auto col = columns_.find(c.gx); col != columns_.end()) {
        for (Key k : col->second) {
            if (k >= held_key) break;
            const auto i = index_of(k);
            if (i && same_fields(objects[*i], target)) {
                first = *i;
                break;
            }
        }
    }
    const Key removed = keys_[first];
    remove_from_column(c.gx, removed);
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(first));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(first));
    return removed;
}

void ObjectLookup::move(Json& objects, Key k, Cell target) {
    const auto index = index_of(k);
    if (!index) return;
    Json& obj = objects[*index];
    const auto old = object_cell(obj);
    if (!old) return;
    if (auto held = cells_.find(*old); held != cells_.end() && held->second == k) cells_.erase(held);
    obj["gx"] = target.gx;
    obj["gy"] = target.gy;
    remove_from_column(old->gx, k);
    add_to_column(target.gx, k);
    cells_[target] = k;
}

void ObjectLookup::rotate(Json& objects, Key k) {
    const auto index = index_of(k);
    if (!index) return;
    Json& obj = objects[*index];
    const auto it = obj.find("rot");
    // An angle that is no finite number is drawn upright, so it turns from 0.
    if (it != obj.end() && it->is_number_float() && std::isfinite(it->get<double>())) {
        double r = std::fmod(it->get<double>() + 90.0, 360.0);
        if (r < 0) r += 360.0;
        *it = r;
        return;
    }
    long long base = 0;
    if (it != obj.end() && it->is_number_unsigned()) {
        base = static_cast<long long>(it->get<std::uint64_t>() % 360);
    } else if (it != obj.end() && it->is_number_integer()) {
        base = it->get<std::int64_t>() % 360;
    }
    // Any other "rot" (text, null) counts as none. The remainder is never
    // negative, as for a positive divisor it must be.
    long long r = (base + 90) % 360;
    if (r < 0) r += 360;
    obj["rot"] = r;
}

void ObjectLookup::in_columns(int first_col, int last_col, std::vector<std::size_t>& out) const {
    out.clear();
    std::vector<Key>& found = scratch_;
    found.clear();
    for (long long gx = first_col; gx <= last_col; ++gx) {
        auto it = columns_.find(static_cast<int>(gx));
        if (it != columns_.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    }
    std::sort(found.begin(), found.end());
    for (Key k : found) {
        if (auto i = index_of(k)) out.push_back(*i);
    }
}

bool ObjectLookup::consistent(const Json& objects) const {
    if (!in_step(objects)) return false;
    std::size_t usable = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto c = object_cell(objects[i]);
        if (!c) continue;
        ++usable;
        const auto held = at(*c);
        // Removing one of several objects the file put in one cell frees
        // the cell and leaves the others standing.
        if (!held) {
            if (!shared_.count(*c)) return false;
            continue;
        }
        const auto j = index_of(*held);
        if (!j || object_cell(objects[*j]) != c) return false;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto c = object_cell(objects[i]);
        if (!c) continue;
        auto col = columns_.find(c->gx);
        if (col == columns_.end() || !std::binary_search(col->second.begin(), col->second.end(), keys_[i]))
            return false;
    }
    for (const auto& [cell, k] : cells_) {
        const auto i = index_of(k);
        if (!i || object_cell(objects[*i]) != cell) return false;
    }
    std::size_t in_cols = 0;
    for (const auto& [gx, keys] : columns_) {
        if (!std::is_sorted(keys.begin(), keys.end())) return false;
        in_cols += keys.size();
    }
    return in_cols == usable;
}

void ObjectLookup::add_to_column(int gx, Key k) {
    auto& keys = columns_[gx];
    keys.insert(std::lower_bound(keys.begin(), keys.end(), k), k);
}

void ObjectLookup::remove_from_column(int gx, Key k) {
    auto it = columns_.find(gx);
    if (it == columns_.end()) return;
    auto& keys = it->second;
    auto at = std::lower_bound(keys.begin(), keys.end(), k);
    if (at != keys.end() && *at == k) keys.erase(at);
    if (keys.empty()) columns_.erase(it);
}
