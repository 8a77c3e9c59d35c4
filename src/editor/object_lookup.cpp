#include "editor/object_lookup.hpp"

#include <algorithm>

std::optional<Cell> object_cell(const ObjectList& objects, std::size_t i) {
    const auto cell = objects.cell(i);
    if (!cell) return std::nullopt;
    return Cell{(*cell)[0], (*cell)[1]};
}

void ObjectLookup::build(const ObjectList& objects) {
    keys_.clear();
    cells_.clear();
    shared_.clear();
    keys_.resize(objects.size());
    for (Key& k : keys_) k = next_++;
    std::vector<std::optional<Cell>> cells(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) cells[i] = object_cell(objects, i);
    columns_.build_keyed(
        objects.size(), [&](std::size_t i) { return cells[i] ? std::optional<int>(cells[i]->gx) : std::nullopt; },
        [&](std::size_t i) { return keys_[i]; });

    // Every usable object by column, row and list order, so that each
    // column's cells are made at once rather than grown object by object.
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
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (cells[i]) placed.push_back(Placed{*cells[i], keys_[i]});
    std::sort(placed.begin(), placed.end());
    for (std::size_t b = 0; b < placed.size(); ++b) {
        // A later object in the same cell wins it.
        const bool last_in_cell = b + 1 == placed.size() || !(placed[b + 1].cell == placed[b].cell);
        if (last_in_cell) {
            cells_[placed[b].cell.gx].emplace_back(placed[b].cell.gy, placed[b].key);
        } else {
            shared_.insert(placed[b].cell);
        }
    }
}

const ObjectLookup::Key* ObjectLookup::cell_entry(Cell c) const {
    auto col = cells_.find(c.gx);
    if (col == cells_.end()) return nullptr;
    const ColumnCells& cells = col->second;
    auto it = std::lower_bound(cells.begin(), cells.end(), c.gy,
                               [](const std::pair<int, Key>& e, int gy) { return e.first < gy; });
    if (it == cells.end() || it->first != c.gy) return nullptr;
    return &it->second;
}

void ObjectLookup::set_cell(Cell c, Key k) {
    ColumnCells& cells = cells_[c.gx];
    auto it = std::lower_bound(cells.begin(), cells.end(), c.gy,
                               [](const std::pair<int, Key>& e, int gy) { return e.first < gy; });
    if (it != cells.end() && it->first == c.gy) {
        it->second = k;
    } else {
        cells.insert(it, {c.gy, k});
    }
}

void ObjectLookup::erase_cell(Cell c) {
    auto col = cells_.find(c.gx);
    if (col == cells_.end()) return;
    ColumnCells& cells = col->second;
    auto it = std::lower_bound(cells.begin(), cells.end(), c.gy,
                               [](const std::pair<int, Key>& e, int gy) { return e.first < gy; });
    if (it != cells.end() && it->first == c.gy) cells.erase(it);
    if (cells.empty()) cells_.erase(col);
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
    columns_.insert(c.gx, k);
    set_cell(c, k);
    return k;
}

ObjectLookup::Key ObjectLookup::append_entry(ObjectList& objects, const nlohmann::ordered_json& entry, Cell c) {
    objects.push_back(entry);
    const Key k = next_++;
    keys_.push_back(k);
    columns_.insert(c.gx, k);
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
    columns_.in_columns(c.gx, c.gx, scratch_);
    for (Key k : scratch_) {
        if (k >= held_key) break;
        const auto i = index_of(k);
        if (i && objects.same_entry(*i, *index)) {
            first = *i;
            break;
        }
    }
    const Key removed = keys_[first];
    columns_.erase(c.gx, removed);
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
    columns_.erase(old->gx, k);
    columns_.insert(target.gx, k);
    set_cell(target, k);
}

void ObjectLookup::rotate(ObjectList& objects, Key k) {
    if (const auto index = index_of(k)) objects.rotate_quarter(*index);
}

void ObjectLookup::in_columns(int first_col, int last_col, std::vector<std::size_t>& out) const {
    out.clear();
    columns_.in_columns(first_col, last_col, scratch_);
    for (Key k : scratch_) {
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
        if (!columns_.contains(c->gx, keys_[i])) return false;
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
    if (!columns_.in_order()) return false;
    for (const auto& [gx, cells] : cells_) {
        if (!std::is_sorted(cells.begin(), cells.end())) return false;
        for (const auto& [gy, k] : cells) {
            const auto i = index_of(k);
            if (!i || object_cell(objects, *i) != Cell{gx, gy}) return false;
        }
    }
    return columns_.size() == usable;
}
