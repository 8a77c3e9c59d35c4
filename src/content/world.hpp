#pragma once

#include "media/window_size.hpp"

// The window and the world's grid, shared by the simulation and the screens.
constexpr int FPS = 60;

// World units: a grid cell is CELL world pixels square; the floor's top edge
// is row FLOOR_GY, world y 600.
constexpr int CELL = 60;
constexpr int FLOOR_GY = 10;
