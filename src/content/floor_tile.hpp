#pragma once

#include "storage/folders/paths.hpp"
#include "media/surface.hpp"

// The floor tile: the left quarter of "floor.png", CELL pixels high, in colour
// (keeping transparency) or in an opaque brightened grey. Never fails: without
// a usable picture it is a flat 60 x 60 tile.
Surface load_floor_tile(const Paths& paths, bool gray = false);

// The grey of one pixel as the grey tile shows it: BT.601 luma brightened by
// 1.7, truncated and clipped.
int floor_gray_level(Color c);
