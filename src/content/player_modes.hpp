#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// The player's modes; a portal switches to one. Listed in PLAYER_MODES in
// this order; how each moves is the simulation's (playtest/sim/mode_rules.hpp).
enum class GameMode { Cube, Ship, Ball, Wave };
constexpr std::size_t MODE_COUNT = 4;

constexpr std::size_t mode_index(GameMode m) { return static_cast<std::size_t>(m); }

// One player icon of a mode's table.
struct IconEntry {
    std::string_view id;
    std::string_view file;
};

// What the play-test shows for a mode whose chosen icon has no picture.
enum class MissingPicture { Nothing, CubePicture, Square };

// Everything the program knows of a mode but how it moves.
struct PlayerMode {
    GameMode mode;
    // The mode's name: in traces, its icon folder under "gamemodes", its
    // tab pictures ("cubetabon.png") and the word an icon's caption spells in
    // capitals ("cube11" gives "CUBE 11").
    std::string_view id;
    // The icon editor's summary line names the mode so.
    std::string_view label;
    // The icons to choose from, in the icon editor's order, and the one
    // chosen until the player picks another.
    std::vector<IconEntry> icons;
    std::string_view default_icon;
    // The play-test's picture, in the player's width and height (a ship is
    // wider and flatter than the box it flies).
    double picture_w = 1.0;
    double picture_h = 1.0;
    MissingPicture missing = MissingPicture::Nothing;
    // The cube rides on top, upright.
    bool carries_cube = false;
    // The play-test shows the ceiling (every mode that flies or rolls).
    bool shows_ceiling = true;
    // The player leaves a trail behind (drawn when the settings ask for it).
    bool leaves_trail = false;
    // The solver's finest grid for runs in this mode: the step a height and
    // a vertical speed are put on, 0 to keep their exact bits (a mode that
    // lands on whole pixels repeats exactly).
    double solver_py_step = 0.0;
    double solver_vy_step = 0.0;
};

// In GameMode's order.
extern const std::array<PlayerMode, MODE_COUNT> PLAYER_MODES;

inline const PlayerMode& player_mode(GameMode m) { return PLAYER_MODES[mode_index(m)]; }
