#pragma once

#include "media/color.hpp"

// The play-test's own shades; the shared ones are in media/color.hpp. They
// live beside the simulation, which gives the death burst its colour.
constexpr Color PLAY_END_WALL{100, 200, 255};
constexpr Color PLAY_DEATH_FLASH{220, 50, 50};
constexpr Color PLAY_DEATH_PARTICLE{255, 100, 100};
constexpr Color PLAY_COMPLETION_FLASH{100, 200, 255};
constexpr Color PLAY_WAVE_TRAIL{150, 150, 150};
