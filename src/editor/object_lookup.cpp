#include "editor/object_lookup.hpp"

#include <algorithm>

std::optional<Cell> object_cell(const ObjectList& objects, std::size_t i) {
    const auto cell = objects.cell(i);
    if (!cell) return std::nullopt;
    return Cell{(*cell)[0], (*cell)[1]};
}

void ObjectLookup::build(const ObjectList& objects) {
    keys_.clear();
    columns_.clear();
    shared_.clear();
    keys_.reserve(objects.size());
    // Every usable object by column, row and list order, so that each column
    // is made at once rather than grown object by object.
    struct Placed {
        Cell cell;
        Key key;
        bool operator<(const Placed& o) const {
            if (cell.gx != o.cell.gx) return cell.gx < o.cell.gx;
            if (cell.gy != o.cell.gy) return cell.gy < o.cell.gy;
            return key < o.key;
        }
    };
    std::vector<Placed> placed;
    placed.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Key k = next_++;
        keys_.push_back(k);
        if (auto c = object_cell(objects, i)) placed.push_back(Placed{*c, k});
    }
    std::sort(placed.begin(), placed.end());
    for (std::size_t a = 0; a < placed.size();) {
        const int gx = placed[a].cell.gx;
        Column& col = columns_[gx];
        std::size_t b = a;
        for (; b < placed.size() && placed[b].cell.gx == gx; ++b) {
            col.keys.push_back(placed[b].key);
            // A later object in the same cell wins it.
            const bool last_in_cell = b + 1 == placed.size() || !(placed[b + 1].cell == placed[b].cell);
            if (last_in_cell) {
                col.cells.emplace_back(placed[b].cell.gy, placed[b].key);
            } else {
                shared_.insert(placed[b].cell);
            }
        }
        std::sort(col.keys.begin(), col.keys.end());
        a = b;
    }
}

const ObjectLookup::Key* ObjectLookup::cell_entry(Cell c) const {
    auto col = columns_.find(c.gx);
    if (col == columns_.end()) return nullptr;
    const auto& cells = col->second.cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), c.gy,
                               [](const std::pair<int, Key>& e, int gy) { return e.first < gy; });
    if (it == cells.end() || it->first != c.gy) return nullptr;
    return &it->second;
}

void ObjectLookup::set_cell(Cell c, Key k) {
    auto& cells = columns_[c.gx].cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), c.gy,
                               [](const std::pair<int, Key>& e, int gy) { return e.first < gy; });
    if (it != cells.end() && it->first == c.gy) {
        it->second = k;
    } else {
        cells.insert(it, {c.gy, k});
    }
}

void ObjectLookup::erase_cell(Cell c) {
    auto col = columns_.find(c.gx);
    if (col == columns_.end()) return;
    auto& cells = col->second.cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), c.gy,
                               [](const std::pair<int, Key>& e, int gy) { return e.first < gy; });
    if (it != cells.end() && it->first == c.gy) cells.erase(it);
    if (cells.empty() && col->second.keys.empty()) columns_.erase(col);
}

std::optional<ObjectLookup::Key> ObjectLookup::at(Cell c) const {
    const Key* k = cell_entry(c);
    if (!k) return std::nullopt;
    return *k;
}

std::optional<std::size_t> ObjectLookup::index_of(Key k) const {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k);
    if (it == keys_.end() || *it != k) return std::nullopt;
    return static_cast<std::size_t>(it - keys_.begin());
}

ObjectLookup::Key ObjectLookup::append(ObjectList& objects, const std::string& id, Cell c) {
    objects.push_back(id, c.gx, c.gy);
    const Key k = next_++;
    keys_.push_back(k);
    add_to_column(c.gx, k);
    set_cell(c, k);
    return k;
}

std::optional<ObjectLookup::Key> ObjectLookup::remove_at(ObjectList& objects, Cell c) {
    const Key* held = cell_entry(c);
    if (!held) return std::nullopt;
    const Key held_key = *held;
    const auto index = index_of(held_key);
    erase_cell(c);
    if (!index) return std::nullopt;
    // An equal object stands in the same cell, so the column holds every
    // candidate, in list order.
    std::size_t first = *index;
    if (auto col = columns_.find(c.gx); col != columns_.end()) {
        for (Key k : col->second.keys) {
            if (k >= held_key) break;
            const auto i = index_of(k);
            if (i && objects.same_entry(*i, *index)) {
                first = *i;
                break;
            }
        }
    }
    const Key removed = keys_[first];
    remove_from_column(c.gx, removed);
    objects.erase(first);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(first));
    return removed;
}

void ObjectLookup::move(ObjectList& objects, Key k, Cell target) {
    const auto index = index_of(k);
    if (!index) return;
    const auto old = object_cell(objects, *index);
    if (!old) return;
    if (const Key* held = cell_entry(*old); held && *held == k) erase_cell(*old);
    objects.set_cell(*index, target.gx, target.gy);
    remove_from_column(old->gx, k);
    add_to_column(target.gx, k);
    set_cell(target, k);
}

void ObjectLookup::rotate(ObjectList& objects, Key k) {
    if (const auto index = index_of(k)) objects.rotate_quarter(*index);
}

void ObjectLookup::in_columns(int first_col, int last_col, std::vector<std::size_t>& out) const {
    out.clear();
    std::vector<Key>& found = scratch_;
    found.clear();
    for (long long gx = first_col; gx <= last_col; ++gx) {
        auto it = columns_.find(static_cast<int>(gx));
        if (it != columns_.end()) found.insert(found.end(), it->second.keys.begin(), it->second.keys.end());
    }
    std::sort(found.begin(), found.end());
    for (Key k : found) {
        if (auto i = index_of(k)) out.push_back(*i);
    }
}

bool ObjectLookup::consistent(const ObjectList& objects) const {
    if (!in_step(objects)) return false;
    std::size_t usable = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto c = object_cell(objects, i);
        if (!c) continue;
        ++usable;
        auto col = columns_.find(c->gx);
        if (col == columns_.end() ||
            !std::binary_search(col->second.keys.begin(), col->second.keys.end(), keys_[i]))
            return false;
        const auto held = at(*c);
        // Removing one of several objects the file put in one cell frees
        // the cell and leaves the others standing.
        if (!held) {
            if (!shared_.count(*c)) return false;
            continue;
        }
        const auto j = index_of(*held);
        if (!j || object_cell(objects, *j) != c) return false;
    }
    std::size_t in_cols = 0;
    for (const auto& [gx, col] : columns_) {
        if (!std::is_sorted(col.keys.begin(), col.keys.end())) return false;
        if (!std::is_sorted(col.cells.begin(), col.cells.end())) return false;
        in_cols += col.keys.size();
        for (const auto& [gy, k] : col.cells) {
            const auto i = index_of(k);
            if (!i || object_cell(objects, *i) != Cell{gx, gy}) return false;
        }
    }
    return in_cols == usable;
}

void ObjectLookup::add_to_column(int gx, Key k) {
    auto& keys = columns_[gx].keys;
    keys.insert(std::lower_bound(keys.begin(), keys.end(), k), k);
}

void ObjectLookup::remove_from_column(int gx, Key k) {
    auto it = columns_.find(gx);
    if (it == columns_.end()) return;
    auto& keys = it->second.keys;
    auto at = std::lower_bound(keys.begin(), keys.end(), k);
    if (at != keys.end() && *at == k) keys.erase(at);
    if (keys.empty() && it->second.cells.empty()) columns_.erase(it);
}
