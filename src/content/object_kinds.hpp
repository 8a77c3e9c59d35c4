#pragma once

#include "content/player_modes.hpp"
#include "media/rect.hpp"

// Every kind of placeable object. Several palette ids may share a kind: the
// grid blocks differ from the block only in their picture.
enum class ObjectKind {
    Block,
    Spike,
    ShortSpike,
    YellowPad,
    PinkPad,
    YellowOrb,
    PinkOrb,
    GravityOrb,
    GravityJumpOrb,
    ShipPortal,
    CubePortal,
    BallPortal,
    WavePortal,
};

// Which of the play-test's lists an object of a kind joins, and so what
// touching it does.
enum class ObjectRole { Solid, Hazard, Pad, Orb, Portal };

// What using an orb does to the player.
enum class OrbAction {
    Jump,         // sets the vertical velocity
    FlipGravity,  // only turns gravity over
    FlipAndJump,  // turns gravity over, then jumps the new way
};

// The heights of the pictures shorter or taller than a cell. Each stands on
// its cell's bottom, and a pad's or a portal's hit box is its picture.
constexpr int YELLOW_PAD_H = 16;
constexpr int PINK_PAD_H = 19;
constexpr int PORTAL_H = 109;

// The vertical velocities pads and orbs give, for upright gravity (a flipped
// player gets the opposite).
constexpr double PAD_VEL_Y = -17.5;
constexpr double PAD_VEL_PINK = -13.0;
constexpr double ORB_VEL_Y = -15.0;
constexpr double ORB_VEL_PINK = -11.5;

// What the play-test knows of a kind.
struct KindInfo {
    ObjectRole role;
    // The shape that collides, from the top left corner of the object's cell
    // in world pixels.
    Rect hit;
    // Pads and jumping orbs: the velocity they give.
    double launch_vy = 0.0;
    OrbAction orb = OrbAction::Jump;
    // Portals: the mode they switch to.
    GameMode mode = GameMode::Cube;
};

const KindInfo& kind_info(ObjectKind kind);
