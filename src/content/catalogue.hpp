#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/object_kinds.hpp"
#include "content/world.hpp"

// One placeable object of the editor's palette: its id, its picture and
// the kind of object it is.
struct PaletteItem {
    std::string_view id;
    std::string_view label;
    std::array<std::string_view, 3> folders;  // under ASSETS, unused trailing entries empty
    std::string_view file;
    int w;
    int h;
    ObjectKind kind;
};

extern const std::vector<PaletteItem> PALETTE;

// Whether an id names a solid or a hazard; false for an id no table holds.
bool is_solid_id(std::string_view id);
bool is_hazard_id(std::string_view id);

// The palette row of an id, or nullptr for an id no table holds. Screens and
// the play-test resolve each id once, here, and keep the row or its kind.
const PaletteItem* find_palette_item(std::string_view id);

// The height in world pixels of an object's picture, a cell wide; an id no
// table holds is a cell high.
int object_picture_height(std::string_view id);

// How far below its cell's top an object's picture starts when placed: every
// picture stands on the bottom of its cell, so a pad's lies low and a
// portal's reaches into the cell above.
constexpr int picture_top(const PaletteItem& item) { return CELL - item.h; }
