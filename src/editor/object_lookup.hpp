#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/column_index.hpp"
#include "editor/editor_layout.hpp"
#include "storage/level/level_document.hpp"

struct EditStep;

// The editor's index of a level's object list: which object stands in each
// cell, and which objects stand in each column, kept in step with every edit
// the editor makes to the list. Each entry of the list has a key that stays
// with it while other entries come and go; keys grow in list order, because
// objects are only appended, removed or changed in place, never reordered,
// and an entry an undo or redo puts back gets the key it had there.
//
// An entry that is not an object or lacks a whole-number gx or gy stays in
// the list untouched but is in neither index. When several objects share a
// cell, the cell lookup holds the last of them; all are in their column.
class ObjectLookup {
public:
    using Key = ColumnIndex::Key;

    // Indexes the list from scratch.
    void build(const ObjectList& objects);
    // False when the list has another length than the index knows: something
    // else changed it, and it must be indexed again.
    bool in_step(const ObjectList& objects) const { return keys_.size() == objects.size(); }

    std::optional<Key> at(Cell c) const;
    bool has(Cell c) const { return cell_entry(c) != nullptr; }
    // Where the entry of key k stands in the list now; nullopt once it has gone.
    std::optional<std::size_t> index_of(Key k) const;

    // Appends {"id", "gx", "gy"} in this order and enters it in the cell;
    // the caller has made sure the cell is free.
    Key append(ObjectList& objects, const std::string& id, Cell c);
    // Appends entry, an object standing in cell c, to objects and indexes it.
    Key append_entry(ObjectList& objects, const nlohmann::ordered_json& entry, Cell c);
    // Takes the cell out of the lookup and removes from the list the first
    // entry equal to the object the lookup held there (that object itself
    // unless the file held duplicates). The key of the removed entry.
    std::optional<Key> remove_at(ObjectList& objects, Cell c);
    // Moves the object of key k to target, which must be free: its old cell
    // leaves the lookup when the lookup held it there.
    void move(ObjectList& objects, Key k, Cell target);
    // Turns the object of key k a quarter clockwise: rot becomes (rot, or 0,
    // + 90) modulo 360, added after the other members the first time.
    void rotate(ObjectList& objects, Key k);

    // The key of entry i of the list.
    Key key_at(std::size_t i) const { return keys_[i]; }

    // Many objects removed at once (a selection deleted): the places
    // remove_at would take an entry from for each of cells (distinct cells
    // it holds), increasing.
    std::vector<std::size_t> removal_places(const ObjectList& objects, const std::vector<Cell>& cells) const;
    // Removes the entries at those places and frees the cells, as remove_at
    // for each cell would: the keys of the entries removed, in list order.
    std::vector<Key> remove_places(ObjectList& objects, const std::vector<std::size_t>& at,
                                   const std::vector<Cell>& cells);

    // Follows a step undone (forward false) or done again, which has changed
    // the list already: the entries it puts back get the keys they had.
    // A whole document replaced (an earlier version put back) is followed
    // from where the two object lists part. False when it cannot (the index
    // was made anew since the step was recorded, or the lists differ so
    // much that building it anew is as quick): build it anew then.
    bool follow(const EditStep& step, bool forward);

    // The list positions of every indexed object in columns first_col to
    // last_col, in list order.
    void in_columns(int first_col, int last_col, std::vector<std::size_t>& out) const;

    // The lookup agrees with the list: every usable object's cell maps to an
    // object in the list standing in that cell (but for a cell the file gave
    // several objects, freed by removing one of them), every lookup entry is
    // in the list at its cell, and the columns hold exactly the usable objects.
    bool consistent(const ObjectList& objects) const;

private:
    // The cell lookup's entries of one column, by row.
    using ColumnCells = std::vector<std::pair<int, Key>>;

    const Key* cell_entry(Cell c) const;
    // What follow does for each batch of a step: the entries at places at
    // (increasing, in the list before) were gone, the entries of came put in
    // at places at (in the list after) under keys, or the entries at places
    // at changed from one list's to another's.
    void followed_removal(const std::vector<std::size_t>& at, const ObjectList& gone);
    bool followed_insertion(const std::vector<std::size_t>& at, const ObjectList& came, const std::vector<Key>& keys);
    void followed_change(const std::vector<std::size_t>& at, const ObjectList& from, const ObjectList& to);
    // A whole document replaced: the list from one to the other.
    bool followed_document(const ObjectList* from, const ObjectList* to);
    // Enters key k, an object of cell c, in the cell lookup.
    void enter_cell(Cell c, Key k);
    // keys_ without the places at (increasing).
    void drop_keys(const std::vector<std::size_t>& at);
    void set_cell(Cell c, Key k);
    void erase_cell(Cell c);

    std::vector<Key> keys_;  // parallel to the list, increasing
    ColumnIndex columns_;    // every usable object, by its gx
    std::unordered_map<int, ColumnCells> cells_;
    std::unordered_set<Cell, CellHash> shared_;  // cells the file gave several objects
    Key next_ = 0;
    mutable std::vector<Key> scratch_;  // reused by in_columns
};

// The cell of entry i of the list when it has a usable gx and gy.
std::optional<Cell> object_cell(const ObjectList& objects, std::size_t i);
