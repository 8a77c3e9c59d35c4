#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "editor/editor_layout.hpp"

// The editor's index of a level's object list: which object stands in each
// cell, and which objects stand in each column, kept in step with every edit
// the editor makes to the list. Each entry of the list has a key that stays
// with it while other entries come and go; keys grow in list order, because
// objects are only appended, removed or changed in place, never reordered.
//
// An entry that is not an object or lacks a whole-number gx or gy stays in
// the list untouched but is in neither index. When several objects share a
// cell, the cell lookup holds the last of them; all are in their column.
class ObjectLookup {
public:
    using Json = nlohmann::ordered_json;
    using Key = long long;

    // Indexes the list from scratch.
    void build(const Json& objects);
    // False when the list has another length than the index knows: something
    // else changed it, and it must be indexed again.
    bool in_step(const Json& objects) const;

    std::optional<Key> at(Cell c) const;
    bool has(Cell c) const { return cells_.count(c) != 0; }
    // Where the entry of key k stands in the list now; nullopt once it has gone.
    std::optional<std::size_t> index_of(Key k) const;

    // Appends {"id", "gx", "gy"} in this order and enters it in the cell;
    // the caller has made sure the cell is free.
    Key append(Json& objects, const std::string& id, Cell c);
    // Takes the cell out of the lookup and removes from the list the first
    // entry equal to the object the lookup held there (that object itself
    // unless the file held duplicates). The key of the removed entry.
    std::optional<Key> remove_at(Json& objects, Cell c);
    // Moves the object of key k to target, which must be free: its old cell
    // leaves the lookup when the lookup held it there.
    void move(Json& objects, Key k, Cell target);
    // Turns the object of key k a quarter clockwise: rot becomes (rot, or 0,
    // + 90) modulo 360, added after the other members the first time.
    void rotate(Json& objects, Key k);

    // The list positions of every indexed object in columns first_col to
    // last_col, in list order.
    void in_columns(int first_col, int last_col, std::vector<std::size_t>& out) const;

    // The lookup agrees with the list: every usable object's cell maps to an
    // object in the list standing in that cell (but for a cell the file gave
    // several objects, freed by removing one of them), every lookup entry is
    // in the list at its cell, and the columns hold exactly the usable objects.
    bool consistent(const Json& objects) const;

private:
    void add_to_column(int gx, Key k);
    void remove_from_column(int gx, Key k);

    std::vector<Key> keys_;  // parallel to the list, increasing
    std::unordered_map<Cell, Key, CellHash> cells_;
    std::unordered_map<int, std::vector<Key>> columns_;  // each sorted
    std::unordered_set<Cell, CellHash> shared_;  // cells the file gave several objects
    Key next_ = 0;
    mutable std::vector<Key> scratch_;  // reused by in_columns
};

// The cell of a usable list entry.
std::optional<Cell> object_cell(const nlohmann::ordered_json& obj);

// Whether two JSON values hold the same members and values, whatever the
// order of their members, as a removal matches an object.
bool same_fields(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
