#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "content/world.hpp"
#include "media/rect.hpp"

// Which elements of a list stand in which grid column, so that the ones near
// a place are found among a few columns however long the list. An element is
// named by a key that grows in list order: its place in a list that never
// changes, or a key that stays with it while others come and go. Keys come
// back sorted, so a walk over them follows the list.
//
// An element stands in the column of its left edge. No object is wider than
// a cell, so one reaching into column c stands in c or c - 1.
class ColumnIndex {
public:
    using Key = std::size_t;

    // The column of a world x.
    static constexpr int column_of(int x) { return floor_div(x, CELL); }

    // Indexes elements 0 to count - 1 anew, element i under key i.
    // column(i) is its column, or nullopt for one that stands in none.
    template <class ColumnOf>
    void build(std::size_t count, ColumnOf column) {
        build_keyed(count, column, [](std::size_t i) { return i; });
    }
    // The same with key(i) as element i's key; keys grow with i.
    template <class ColumnOf, class KeyOf>
    void build_keyed(std::size_t count, ColumnOf column, KeyOf key) {
        std::vector<std::pair<int, Key>> placed;
        placed.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            if (const std::optional<int> c = column(i)) placed.emplace_back(*c, key(i));
        fill(placed);
    }
    // Indexes a list of shapes by their rectangles' left edges: rect(shape)
    // is the rectangle of a shape.
    template <class Shapes, class RectOf>
    void build_shapes(const Shapes& shapes, std::size_t count, RectOf rect) {
        build(count, [&](std::size_t i) { return std::optional<int>(column_of(rect(shapes[i]).left())); });
    }

    // Enters key in column, or takes it out.
    void insert(int column, Key key);
    void erase(int column, Key key);

    // The keys in columns first to last, increasing.
    void in_columns(int first, int last, std::vector<Key>& out) const;
    bool contains(int column, Key key) const;
    std::size_t size() const { return size_; }
    // Each column's keys increase.
    bool in_order() const;

private:
    // placed: (column, key) pairs, keys growing.
    void fill(std::vector<std::pair<int, Key>>& placed);

    std::unordered_map<int, std::vector<Key>> columns_;  // each increasing
    std::size_t size_ = 0;
};
