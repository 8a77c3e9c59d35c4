#pragma once

// How each player mode moves: a rules file for each (mode_cube.cpp,
// mode_ship.cpp, mode_ball.cpp, mode_wave.cpp), written with the sub-steps
// every mode shares, and one dispatch by mode. A new mode is a row of
// PLAYER_MODES (content/player_modes.hpp) and a rules file named in
// mode_rules.cpp.

#include <algorithm>
#include <cstddef>

#include "content/player_modes.hpp"
#include "media/rect.hpp"
#include "playtest/sim/play_world.hpp"
#include "playtest/sim/playtest_sim.hpp"

// One running frame of a run, as the mode rules see it: the player, the
// frame's controls, the world, and the sub-steps the modes share. Those that
// return bool return true when the step has ended (a death or the
// completion).
class ModeStep {
public:
    explicit ModeStep(PlaytestSim& sim) : sim_(sim) {}

    PlayerState& player() { return sim_.player; }
    bool held() const { return sim_.jump_held; }
    bool pressed() const { return sim_.jump_pressed; }
    const PlayWorld& world() const { return *sim_.world_; }
    Rect box() const { return sim_.player_rect(); }

    // The solids that can overlap r (see PlayWorld::solids_near), entry i of
    // them, and the floor's and the ceiling's entries.
    NearShapes solids_near(const Rect& r) { return world().solids_near(r, sim_.near_.places); }
    NearShapes pads_near(const Rect& r) { return world().near(world().pad_columns, r, sim_.near_.places); }
    const Rect& solid(std::size_t i) const { return sim_.solid(i); }
    bool is_floor(std::size_t i) const { return i == world().floor_index(); }
    bool is_ceiling(std::size_t i) const { return i == world().ceil_index(); }
    // The ceiling where it stands in this frame, for the mode to place.
    Rect& ceiling() { return sim_.ceil_; }

    // Standing, alive, and the jump not yet used on this ground.
    bool can_jump() const;
    // Every mode but the one that eases the ceiling: its easing is forgotten,
    // and the ceiling stands with its top at `top`.
    void ceiling_at_rest(int top);

    // Moves the player on; reaching the end wall completes the level.
    bool advance_and_test_end_wall();
    // A solid met side on (its centre line strictly inside the solid's
    // height) kills with a burst; the floor never, the ceiling unless skipped.
    bool side_crash(bool skip_ceiling);
    bool hazard_hit();
    // Whether the player stands on something, probed under the feet or, for
    // upturned gravity, over the head.
    void ground_probe(bool over_head);
    void follow_camera();
    void die(bool burst);

private:
    void complete();
    void create_death_particles();

    PlaytestSim& sim_;
};

// What a mode does in a running frame, in the order the frame asks.
struct ModeRules {
    GameMode mode;
    // What the jump control does, before the frame's portals and step.
    void (*use_control)(ModeStep&);
    // The player came into the mode through a portal.
    void (*enter)(PlayerState&);
    // Where the ceiling stands in this frame, before the step reads it.
    void (*place_ceiling)(ModeStep&);
    // The frame's motion, collisions and turn.
    void (*step)(ModeStep&);
};

extern const ModeRules CUBE_RULES;
extern const ModeRules SHIP_RULES;
extern const ModeRules BALL_RULES;
extern const ModeRules WAVE_RULES;

const ModeRules& mode_rules(GameMode m);

// Shared arithmetic of the modes' steps.
inline double clamp_vy(double vy, double limit) { return std::max(-limit, std::min(limit, vy)); }
