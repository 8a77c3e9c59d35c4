// The ball: rolls on either face, swaps gravity at a press, and is caught
// by a block's top or bottom within a few pixels.
#include "content/world.hpp"
#include "playtest/sim/mode_rules.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/real_math.hpp"

namespace {

// The ball swaps gravity on a press, not while the control is held: a tap
// released before the frame still swaps it.
void ball_use_control(ModeStep& s) {
    if (!s.pressed() || !s.can_jump()) return;
    PlayerState& p = s.player();
    p.gravity_flipped = !p.gravity_flipped;
    p.on_ground = false;
    p.jump_used = true;
    if (p.gravity_flipped) {
        p.py -= 6;
        p.vy = -10.0;
    } else {
        p.py += 6;
        p.vy = 10.0;
    }
}

void ball_enter(PlayerState& p) { p.gravity_flipped = false; }

// Upturned, the ball rolls on a ceiling one screen above the floor.
void ball_place_ceiling(ModeStep& s) {
    const int floor_y = FLOOR_GY * CELL;
    s.ceiling_at_rest(s.player().gravity_flipped ? floor_y - HEIGHT + 120 : -1200);
}

void ball_step(ModeStep& s) {
    PlayerState& p = s.player();
    if (s.advance_and_test_end_wall()) return;
    if (s.side_crash(true)) return;

    // Unlike the cube, the ball falls in every step, standing or not.
    const double gravity = p.gravity_flipped ? -GRAVITY : GRAVITY;
    p.vy = clamp_vy(p.vy + gravity, FALL_MAX);
    const double prev_py = p.py;
    p.py += p.vy;
    Rect box = s.box();
    for (std::size_t i : s.solids_near(box)) {
        const Rect& solid = s.solid(i);
        if (!box.colliderect(solid)) continue;
        if (s.is_floor(i)) {
            if (p.vy >= 0 && !p.gravity_flipped) {
                p.py = solid.top() - PLAYER_H;
                p.vy = 0.0;
            } else if (p.gravity_flipped) {
                return s.die(false);
            }
        } else if (s.is_ceiling(i)) {
            if (p.gravity_flipped && p.vy <= 0) {
                p.py = solid.bottom();
                p.vy = 0.0;
            }
        } else {
            // Either face of a block can catch the ball, within 4 px.
            if (prev_py + PLAYER_H <= solid.top() + 4) {
                p.py = solid.top() - PLAYER_H;
                p.vy = 0.0;
            } else if (prev_py >= solid.bottom() - 4) {
                p.py = solid.bottom();
                p.vy = 0.0;
            } else {
                return s.die(false);
            }
        }
        box = s.box();
    }

    s.ground_probe(p.gravity_flipped);
    if (!p.on_ground) p.jump_used = false;
    if (s.hazard_hit()) return;
    p.angle = real_mod(p.gravity_flipped ? p.angle - 8 : p.angle + 8, 360);
    s.follow_camera();
}

}  // namespace

const ModeRules BALL_RULES{GameMode::Ball, ball_use_control, ball_enter, ball_place_ceiling, ball_step};
