#pragma once

#include "content/world.hpp"

// The player's physics, in world pixels and steps (one step per frame). The
// velocities pads and orbs give are their kinds' (content/object_kinds.hpp).

constexpr int PLAYER_W = 54;
constexpr int PLAYER_H = 54;

constexpr double PLAYER_SPEED = 10.4;
constexpr double GRAVITY = 1.1;
constexpr double JUMP_VEL = -15.0;
constexpr double FALL_MAX = 20.0;

constexpr double SHIP_GRAV = 0.6;
constexpr double SHIP_THRUST = -1.0;
constexpr double SHIP_MAX = 12.0;

constexpr double WAVE_SPEED_Y = PLAYER_SPEED * 0.8;
