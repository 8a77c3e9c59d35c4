// The cube: runs along the ground, jumps while the control is held, lands
// on blocks it comes down onto, and turns in the air.
#include <cmath>

#include "content/world.hpp"
#include "playtest/sim/mode_rules.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/real_math.hpp"

namespace {

void cube_use_control(ModeStep& s) {
    if (!s.held() || !s.can_jump()) return;
    PlayerState& p = s.player();
    p.vy = p.gravity_flipped ? -JUMP_VEL : JUMP_VEL;
    p.on_ground = false;
    p.jump_used = true;
}

void cube_enter(PlayerState& p) { p.gravity_flipped = false; }

void cube_place_ceiling(ModeStep& s) { s.ceiling_at_rest(-1200); }

void cube_step(ModeStep& s) {
    PlayerState& p = s.player();
    const double gravity = p.gravity_flipped ? -GRAVITY : GRAVITY;
    if (s.advance_and_test_end_wall()) return;
    // The ceiling counts as a wall here; only the floor is skipped.
    if (s.side_crash(false)) return;

    if (p.on_ground) {
        // Still standing from the last step: no fall and no landing pass.
        p.vy = 0.0;
    } else {
        p.vy = clamp_vy(p.vy + gravity, FALL_MAX);
        const double prev_py = p.py;
        p.py += p.vy;
        Rect box = s.box();
        // A landing moves the box up or down, never sideways.
        for (std::size_t i : s.solids_near(box)) {
            const Rect& solid = s.solid(i);
            if (!box.colliderect(solid)) continue;
            if (s.is_floor(i)) {
                if (p.gravity_flipped) return s.die(false);
                p.py = solid.top() - PLAYER_H;
                p.vy = 0.0;
            } else if (s.is_ceiling(i)) {
                if (!p.gravity_flipped) return s.die(false);
                p.py = solid.bottom();
                p.vy = 0.0;
            } else if (!p.gravity_flipped) {
                // Lands only if the feet were at most 2 px into the block.
                if (!(prev_py + PLAYER_H <= solid.top() + 2)) return s.die(false);
                p.py = solid.top() - PLAYER_H;
                p.vy = 0.0;
            } else {
                if (!(prev_py >= solid.bottom() - 2)) return s.die(false);
                p.py = solid.bottom();
                p.vy = 0.0;
            }
            // A landing on one block can end the overlap with the next.
            box = s.box();
        }
    }

    s.ground_probe(p.gravity_flipped);
    if (!p.on_ground) p.jump_used = false;

    // The launch test uses the position and velocity after the landing pass:
    // a cube that runs onto a pad lying on its own surface is not launched.
    const Rect box = s.box();
    for (std::size_t i : s.pads_near(box)) {
        const TaggedRect& pad = s.world().pads[i];
        if (!box.colliderect(pad.rect)) continue;
        const double vel = kind_info(pad.kind).launch_vy;
        if (!p.gravity_flipped && p.vy >= 0) {
            if (p.py - p.vy + PLAYER_H <= pad.rect.top() + 8) {
                p.py = pad.rect.top() - PLAYER_H;
                p.vy = vel;
                p.on_ground = false;
                p.jump_used = false;
            }
        } else if (p.gravity_flipped && p.vy <= 0) {
            if (p.py - p.vy >= pad.rect.bottom() - 8) {
                p.py = pad.rect.bottom();
                p.vy = -vel;
                p.on_ground = false;
                p.jump_used = false;
            }
        }
    }

    if (s.hazard_hit()) return;

    if (p.on_ground) {
        // Eases to the nearest quarter turn, halves to the even multiple; the
        // result is not reduced, so 360.0 can stand.
        const double nearest = round_half_even(p.angle / 90) * 90;
        const double diff = nearest - p.angle;
        p.angle += 0.3 * diff;
        if (std::fabs(diff) < 0.5) p.angle = nearest;
    } else {
        // The remainder takes the sign of the divisor: a flipped cube turns
        // from 0 to 353, not to -7.
        p.angle = real_mod(p.gravity_flipped ? p.angle - 7 : p.angle + 7, 360);
    }

    s.follow_camera();
}

}  // namespace

const ModeRules CUBE_RULES{GameMode::Cube, cube_use_control, cube_enter, cube_place_ceiling, cube_step};
