#pragma once

#include "media/color.hpp"

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int FPS = 60;

// World units: a grid cell is CELL world pixels square; the floor's top edge
// is row FLOOR_GY, world y 600.
constexpr int CELL = 60;
constexpr int FLOOR_GY = 10;

constexpr Color WHITE{255, 255, 255};
constexpr Color DARK{20, 20, 30};
constexpr Color PANEL{30, 30, 45};
constexpr Color ACCENT{255, 200, 50};
constexpr Color DIM{120, 120, 140};
constexpr Color GRID_C{50, 50, 70};
constexpr Color RED{220, 50, 50};
