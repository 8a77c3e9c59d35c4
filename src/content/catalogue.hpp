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

// The folder under "sprites" of the pictures the editor and the play-test share.
inline constexpr std::string_view SHARED_SPRITES = "editorandgame";

// The editor's palette, in its order.
inline constexpr auto PALETTE = std::to_array<PaletteItem>({
    {"block", "Block", {"sprites", SHARED_SPRITES, "blocks"}, "block.png", CELL, CELL, ObjectKind::Block},
    {"spike", "Spike", {"sprites", SHARED_SPRITES, "hazards"}, "spike.png", CELL, CELL, ObjectKind::Spike},
    {"shortspike", "Short Spike", {"sprites", SHARED_SPRITES, "hazards"}, "shortspike.png", CELL, CELL, ObjectKind::ShortSpike},
    {"yelloworb", "Yellow Orb", {"sprites", SHARED_SPRITES, "orbs"}, "yelloworb.png", CELL, CELL, ObjectKind::YellowOrb},
    {"yellowpad", "Yellow Pad", {"sprites", SHARED_SPRITES, "pads"}, "yellowpad.png", CELL, YELLOW_PAD_H, ObjectKind::YellowPad},
    {"pinkorb", "Pink Orb", {"sprites", SHARED_SPRITES, "orbs"}, "pinkorb.png", CELL, CELL, ObjectKind::PinkOrb},
    {"pinkpad", "Pink Pad", {"sprites", SHARED_SPRITES, "pads"}, "pinkpad.png", CELL, PINK_PAD_H, ObjectKind::PinkPad},
    {"gravityorb", "Gravity Orb", {"sprites", SHARED_SPRITES, "orbs"}, "gravityorb.png", CELL, CELL, ObjectKind::GravityOrb},
    {"gravityorb1", "Grav Jump", {"sprites", SHARED_SPRITES, "orbs"}, "gravityorb1.png", CELL, CELL, ObjectKind::GravityJumpOrb},
    {"shipportal", "Ship Portal", {"sprites", SHARED_SPRITES, "gamemodes/portals"}, "shipportal.png", CELL, PORTAL_H, ObjectKind::ShipPortal},
    {"cubeportal", "Cube Portal", {"sprites", SHARED_SPRITES, "gamemodes/portals"}, "cubeportal.png", CELL, PORTAL_H, ObjectKind::CubePortal},
    {"ballportal", "Ball Portal", {"sprites", SHARED_SPRITES, "gamemodes/portals"}, "ballportal.png", CELL, PORTAL_H, ObjectKind::BallPortal},
    {"waveportal", "Wave Portal", {"sprites", SHARED_SPRITES, "gamemodes/portals"}, "waveportal.png", CELL, PORTAL_H, ObjectKind::WavePortal},
    {"gridblock1", "Grid 1", {"sprites", SHARED_SPRITES, "blocks"}, "gridblock (1).png", CELL, CELL, ObjectKind::Block},
    {"gridblock2", "Grid 2", {"sprites", SHARED_SPRITES, "blocks"}, "gridblock (2).png", CELL, CELL, ObjectKind::Block},
    {"gridblock3", "Grid 3", {"sprites", SHARED_SPRITES, "blocks"}, "gridblock (3).png", CELL, CELL, ObjectKind::Block},
    {"gridblock4", "Grid 4", {"sprites", SHARED_SPRITES, "blocks"}, "gridblock (4).png", CELL, CELL, ObjectKind::Block},
    {"gridblock5", "Grid 5", {"sprites", SHARED_SPRITES, "blocks"}, "gridblock (5).png", CELL, CELL, ObjectKind::Block},
    {"gridblock6", "Grid 6", {"sprites", SHARED_SPRITES, "blocks"}, "gridblock (6).png", CELL, CELL, ObjectKind::Block},
    {"gridblock7", "Grid 7", {"sprites", SHARED_SPRITES, "blocks"}, "gridblock (7).png", CELL, CELL, ObjectKind::Block},
});
constexpr std::size_t PALETTE_SIZE = PALETTE.size();

// Whether an id names a solid or a hazard; false for an id no table holds.
bool is_solid_id(std::string_view id);
bool is_hazard_id(std::string_view id);

// The palette row of an id, or nullptr for an id no table holds. Screens and
// the play-test resolve each id once, here, and keep the row or its kind.
const PaletteItem* find_palette_item(std::string_view id);

// The height in world pixels of an object's picture, a cell wide; an id no
// table holds is a cell high.
int object_picture_height(std::string_view id);

// Every picture stands on the bottom of its cell, so a pad's lies low and a
// portal's reaches into the cell above: the top of a picture picture_h high
// over a cell whose bottom is at bottom, in the pixels the picture is drawn
// in (the world's, the editor's zoomed ones, the play-test's or a route
// picture's scaled ones).
template <class Y>
constexpr Y picture_top_over(Y bottom, int picture_h) {
    return bottom - picture_h;
}

// How far below its cell's top an object's picture starts when placed.
constexpr int picture_top(const PaletteItem& item) { return picture_top_over(CELL, item.h); }
