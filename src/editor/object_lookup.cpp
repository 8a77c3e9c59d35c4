/*
 * Keeps an index beside the object list, so that an object is found by cell or column without
 * walking the list. Objects are named by keys handed out in growing order; keys_ holds them in
 * list order, so a key's place there is its object's place in the list. Adding, removing or moving
 * has to keep the list, keys_, columns_ and cells_ in step. The editing methods change list and
 * index together, follow brings just the index along a recorded step in either direction, and
 * build makes it from nothing.
 */
#include "editor/object_lookup.hpp"

#include <algorithm>

#include "editor/edit_history.hpp"

// Empty for an entry without a usable cell. Such an entry still has a key and a place in keys_,
// but stands in no column and no cell.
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
    // Numbering goes on from next_, so a key from before a rebuild finds nothing afterwards
    // instead of naming another object.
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
    // Two objects at (2, 5) with keys 10 and 11 sort in that order: 10 only marks the cell as
    // shared, 11 becomes its holder. Rows arrive in growing order, so appending leaves each column
    // sorted for the binary searches.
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

// The result points into the column's vector, so it holds only until the next set_cell or
// erase_cell; remove_at copies the key for that reason.
const ObjectLookup::Key* ObjectLookup::cell_entry(Cell c) const {
    auto col = cells_.find(c.gx);
    if (col == cells_.end()) return nullptr;
    const ColumnCells& cells = col->second;
    auto it = std::lower_bound(cells.begin(), cells.end(), c.gy,
                               [](const std::pair<int, Key>& e, int gy) { return e.first < gy; });
    if (it == cells.end() || it->first != c.gy) return nullptr;
    return &it->second;
}

// Takes the cell from whichever object held it and does not note it as shared; enter_cell compares
// keys and notes it.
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

// Gives nothing for a free cell, and also after a cell's holder was removed while others still
// stand there, as none of them is promoted.
std::optional<ObjectLookup::Key> ObjectLookup::at(Cell c) const {
    const Key* k = cell_entry(c);
    if (!k) return std::nullopt;
    return *k;
}

// The binary search relies on keys_ growing along the list, which is why new objects get the
// largest key and go to the end.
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

// The entry is not read for its cell: c must be the cell it names, or index and list disagree.
ObjectLookup::Key ObjectLookup::append_entry(ObjectList& objects, const nlohmann::ordered_json& entry, Cell c) {
    objects.push_back(entry);
    const Key k = next_++;
    keys_.push_back(k);
    columns_.insert(c.gx, k);
    set_cell(c, k);
    return k;
}

// Removes the first entry equal to the cell's holder, which need not be the holder itself. With
// equal entries under keys 4 and 9, 9 holds the cell but 4 is removed and returned; 9 stays in the
// list and its column while the cell reads as free.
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
    // Freed only if k held it, so that another object holding the cell can still be found there.
    if (const Key* held = cell_entry(*old); held && *held == k) erase_cell(*old);
    objects.set_cell(*index, target.gx, target.gy);
    columns_.erase(old->gx, k);
    columns_.insert(target.gx, k);
    set_cell(target, k);
}

void ObjectLookup::rotate(ObjectList& objects, Key k) {
    if (const auto index = index_of(k)) objects.rotate_quarter(*index);
}

// Finds what remove_at would take for each cell, but changes nothing.
std::vector<std::size_t> ObjectLookup::removal_places(const ObjectList& objects, const std::vector<Cell>& cells) const {
    std::vector<std::size_t> at;
    at.reserve(cells.size());
    std::vector<Key> column;
    for (Cell c : cells) {
        const Key* held = cell_entry(c);
        const auto index = held ? index_of(*held) : std::nullopt;
        if (!index) continue;
        // The first entry equal to the one held: an equal one stands in the
        // same cell, so the column holds every candidate, in list order.
        std::size_t first = *index;
        columns_.in_columns(c.gx, c.gx, column);
        for (Key k : column) {
            if (k >= *held) break;
            const auto i = index_of(k);
            if (i && objects.same_entry(*i, *index)) {
                first = *i;
                break;
            }
        }
        at.push_back(first);
    }
    // A cell named twice gives its place twice, and remove_places needs growing places without
    // repeats.
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

// The places count in the list before the removal, so list and keys_ are read for all of them
// before either is cut.
std::vector<ObjectLookup::Key> ObjectLookup::remove_places(ObjectList& objects, const std::vector<std::size_t>& at,
                                                           const std::vector<Cell>& cells) {
    for (Cell c : cells) erase_cell(c);
    std::vector<Key> removed;
    removed.reserve(at.size());
    for (std::size_t i : at) {
        removed.push_back(keys_[i]);
        if (const auto c = object_cell(objects, i)) columns_.erase(c->gx, keys_[i]);
    }
    objects.erase_at(at);
    drop_keys(at);
    return removed;
}

// Closes the gaps in one pass: keys 3, 5, 8, 9 with places 1 and 2 become 3, 9. A repeated place
// would hold next back, and keys due to go after it would be kept.
void ObjectLookup::drop_keys(const std::vector<std::size_t>& at) {
    if (at.empty()) return;
    std::size_t to = at.front(), next = 0;
    for (std::size_t from = at.front(); from < keys_.size(); ++from) {
        if (next < at.size() && at[next] == from) {
            ++next;
        } else {
            keys_[to++] = keys_[from];
        }
    }
    keys_.resize(to);
}

// Entry j of gone stood at place at[j], and its cell is read from there. keys_ keeps its old
// places until drop_keys, so at[j] stays right throughout the loop.
void ObjectLookup::followed_removal(const std::vector<std::size_t>& at, const ObjectList& gone) {
    for (std::size_t j = 0; j < at.size(); ++j) {
        const Key k = keys_[at[j]];
        const auto c = object_cell(gone, j);
        if (!c) continue;
        columns_.erase(c->gx, k);
        if (const Key* held = cell_entry(*c); held && *held == k) erase_cell(*c);
    }
    drop_keys(at);
}

// The places count in the finished list: 3, 9 with keys 5 and 8 at places 1 and 2 becomes 3, 5, 8,
// 9. When it returns false, nothing has been changed.
bool ObjectLookup::followed_insertion(const std::vector<std::size_t>& at, const ObjectList& came,
                                      const std::vector<Key>& keys) {
    if (at.empty()) return true;
    if (keys.size() != at.size()) return false;
    // The keys merged in must keep growing along the list: they do unless
    // the index was made anew since the step named them.
    std::vector<Key> merged(keys_.size() + at.size());
    std::size_t from = 0, j = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (j < at.size() && at[j] == i) {
            merged[i] = keys[j++];
        } else if (from < keys_.size()) {
            merged[i] = keys_[from++];
        } else {
            return false;
        }
        if (i > 0 && merged[i - 1] >= merged[i]) return false;
    }
    if (j != at.size()) return false;
    keys_ = std::move(merged);
    for (std::size_t n = 0; n < at.size(); ++n) {
        const auto c = object_cell(came, n);
        if (!c) continue;
        columns_.insert(c->gx, keys[n]);
        enter_cell(*c, keys[n]);
    }
    return true;
}

void ObjectLookup::followed_change(const std::vector<std::size_t>& at, const ObjectList& from, const ObjectList& to) {
    // All leave their cells before any arrives, so that objects moved onto
    // cells others left keep them whatever the order.
    for (std::size_t j = 0; j < at.size(); ++j) {
        const Key k = keys_[at[j]];
        const auto c = object_cell(from, j);
        if (!c) continue;
        columns_.erase(c->gx, k);
        if (const Key* held = cell_entry(*c); held && *held == k) erase_cell(*c);
    }
    for (std::size_t j = 0; j < at.size(); ++j) {
        const Key k = keys_[at[j]];
        const auto c = object_cell(to, j);
        if (!c) continue;
        columns_.insert(c->gx, k);
        set_cell(*c, k);
    }
}

void ObjectLookup::enter_cell(Cell c, Key k) {
    // The last of several objects in a cell holds it; the others stay in
    // their column, and the cell is known to be shared.
    const Key* held = cell_entry(c);
    if (held) shared_.insert(c);
    // Key order is list order: with 9 holding the cell, an entering 5 leaves it there.
    if (!held || *held < k) set_cell(c, k);
}

bool ObjectLookup::followed_document(const ObjectList* from, const ObjectList* to) {
    if (!from || !to || keys_.size() != from->size()) return false;
    // What the two lists share from their start stays; the rest of the one
    // leaves and the rest of the other comes, under new keys (the largest,
    // at the list's end). An earlier version mostly differs near the end.
    std::size_t same = 0;
    while (same < from->size() && same < to->size() && from->same_entry_as(same, *to, same)) ++same;
    // Decided before anything changes. With 100 and 102 entries, 98 in common cost 2 + 4 = 6 and
    // are followed; 40 in common cost 60 + 62 = 122, above 102, and are not.
    if ((from->size() - same) + (to->size() - same) > to->size()) return false;  // building anew is as quick
    for (std::size_t i = same; i < from->size(); ++i) {
        const auto c = object_cell(*from, i);
        if (!c) continue;
        columns_.erase(c->gx, keys_[i]);
        if (const Key* held = cell_entry(*c); held && *held == keys_[i]) erase_cell(*c);
    }
    keys_.resize(same);
    for (std::size_t i = same; i < to->size(); ++i) {
        const Key k = next_++;
        keys_.push_back(k);
        const auto c = object_cell(*to, i);
        if (!c) continue;
        columns_.insert(c->gx, k);
        enter_cell(*c, k);
    }
    return true;
}

// Needs doc_after whenever doc_before is set. False may come after earlier ops were already
// followed, so the index has to be built anew before further use.
bool ObjectLookup::follow(const EditStep& step, bool forward) {
    if (step.doc_before) {
        const LevelData& from = forward ? *step.doc_before : *step.doc_after;
        const LevelData& to = forward ? *step.doc_after : *step.doc_before;
        return followed_document(from.objects(), to.objects());
    }
    using Kind = EditStep::ObjectOp::Kind;
    auto one = [&](const EditStep::ObjectOp& op) {
        const bool adds = (op.kind == Kind::Add) == forward;
        if (op.kind == Kind::Change) {
            followed_change(op.at, forward ? op.before : op.after, forward ? op.after : op.before);
            return true;
        }
        // Added entries are recorded in after and removed ones in before, whichever way the step
        // is followed.
        const ObjectList& entries = op.kind == Kind::Add ? op.after : op.before;
        if (adds) return followed_insertion(op.at, entries, op.keys);
        followed_removal(op.at, entries);
        return true;
    };
    if (forward) {
        for (const auto& op : step.ops)
            if (!one(op)) return false;
    } else {
        // The last op goes first, as the places of an op count in the list that the ops before it
        // left.
        for (auto it = step.ops.rbegin(); it != step.ops.rend(); ++it)
            if (!one(*it)) return false;
    }
    return true;
}

void ObjectLookup::in_columns(int first_col, int last_col, std::vector<std::size_t>& out) const {
    out.clear();
    columns_.in_columns(first_col, last_col, scratch_);
    for (Key k : scratch_) {
        if (auto i = index_of(k)) out.push_back(*i);
    }
}

// Checks both ways: usable objects must be found through the index, and cell entries must lead
// back to an object standing there.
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
    // The usable objects were all found in their columns above, so an equal total means that no
    // stale key is left.
    return columns_.size() == usable;
}
