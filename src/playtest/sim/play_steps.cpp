// The physics steps of the four modes and the sub-steps they share. Every
// comparison and the order of every operation is part of the behaviour: a
// replay must give the same doubles as the original run.
#include <algorithm>

#include "content/world.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "playtest/sim/real_math.hpp"

namespace {

// The camera keeps the player 30 % of the screen width from its left edge.
constexpr double CAMERA_LEAD = WIDTH * 0.3;

double clamp_vy(double vy, double limit) { return std::max(-limit, std::min(limit, vy)); }

}  // namespace

void PlaytestSim::step_physics() {
    if (player.dead || player.completed) return;
    switch (player.gamemode) {
    case GameMode::Ship: step_ship(); return;
    case GameMode::Ball: step_ball(); return;
    case GameMode::Wave: step_wave(); return;
    case GameMode::Cube: step_cube(); return;
    }
}

bool PlaytestSim::advance_and_test_end_wall() {
    player.px += PLAYER_SPEED;
    // Before any other test: reaching the wall and a block together completes.
    if (player_rect().colliderect(world_->end_wall_rect)) {
        complete();
        return true;
    }
    return false;
}

bool PlaytestSim::side_crash(bool skip_ceiling) {
    Rect box = player_rect();
    int centre = box.centery();
    for (std::size_t i : world_->solids_near(box, near_.places)) {
        if (i == world_->floor_index()) continue;
        if (skip_ceiling && i == world_->ceil_index()) continue;
        const Rect& s = solid(i);
        // A crash needs the centre line strictly inside the solid's height;
        // on or beyond an edge the landing pass decides instead.
        if (box.colliderect(s) && s.top() < centre && centre < s.bottom()) {
            die(true);
            return true;
        }
    }
    return false;
}

bool PlaytestSim::hazard_hit() {
    Rect box = kill_box();
    for (std::size_t i : world_->near(world_->hazard_columns, box, near_.places)) {
        if (box.colliderect(world_->hazards[i])) {
            die(false);
            return true;
        }
    }
    return false;
}

void PlaytestSim::ground_probe(bool over_head) {
    int x = trunc_int(player.px) + 4;
    int y = over_head ? trunc_int(player.py) - 2 : trunc_int(player.py) + PLAYER_H;
    Rect probe{x, y, 46, 2};
    // The floor and the ceiling count as ground too.
    bool ground = false;
    for (std::size_t i : world_->solids_near(probe, near_.places)) {
        if (probe.colliderect(solid(i))) {
            ground = true;
            break;
        }
    }
    player.on_ground = ground;
}

void PlaytestSim::follow_camera() { cam_x += (player.px - CAMERA_LEAD - cam_x) * 0.15; }

void PlaytestSim::step_cube() {
    PlayerState& p = player;
    const double gravity = p.gravity_flipped ? -GRAVITY : GRAVITY;
    if (advance_and_test_end_wall()) return;
    // The ceiling counts as a wall here; only the floor is skipped.
    if (side_crash(false)) return;

    if (p.on_ground) {
        // Still standing from the last step: no fall and no landing pass.
        p.vy = 0.0;
    } else {
        p.vy = clamp_vy(p.vy + gravity, FALL_MAX);
        const double prev_py = p.py;
        p.py += p.vy;
        Rect box = player_rect();
        // A landing moves the box up or down, never sideways.
        for (std::size_t i : world_->solids_near(box, near_.places)) {
            const Rect& s = solid(i);
            if (!box.colliderect(s)) continue;
            if (i == world_->floor_index()) {
                if (p.gravity_flipped) return die(false);
                p.py = s.top() - PLAYER_H;
                p.vy = 0.0;
            } else if (i == world_->ceil_index()) {
                if (!p.gravity_flipped) return die(false);
                p.py = s.bottom();
                p.vy = 0.0;
            } else if (!p.gravity_flipped) {
                // Lands only if the feet were at most 2 px into the block.
                if (!(prev_py + PLAYER_H <= s.top() + 2)) return die(false);
                p.py = s.top() - PLAYER_H;
                p.vy = 0.0;
            } else {
                if (!(prev_py >= s.bottom() - 2)) return die(false);
                p.py = s.bottom();
                p.vy = 0.0;
            }
            // A landing on one block can end the overlap with the next.
            box = player_rect();
        }
    }

    ground_probe(p.gravity_flipped);
    if (!p.on_ground) p.jump_used = false;

    // The launch test uses the position and velocity after the landing pass:
    // a cube that runs onto a pad lying on its own surface is not launched.
    const Rect box = player_rect();
    for (std::size_t i : world_->near(world_->pad_columns, box, near_.places)) {
        const TaggedRect& pad = world_->pads[i];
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

    if (hazard_hit()) return;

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

    follow_camera();
}

void PlaytestSim::step_ship() {
    PlayerState& p = player;
    if (p.completed) return;
    if (advance_and_test_end_wall()) return;
    if (side_crash(true)) return;

    // Gravity flips play no part in the ship's motion.
    p.vy = clamp_vy(p.vy + (jump_held ? SHIP_THRUST : SHIP_GRAV), SHIP_MAX);
    const double prev_py = p.py;
    p.py += p.vy;
    Rect box = player_rect();
    for (std::size_t i : world_->solids_near(box, near_.places)) {
        const Rect& s = solid(i);
        if (!box.colliderect(s)) continue;
        // The floor and the ceiling only stop the ship; a block kills it
        // unless it comes down onto it.
        if (i == world_->floor_index()) {
            p.py = s.top() - PLAYER_H;
            p.vy = 0.0;
            p.on_ground = true;
        } else if (i == world_->ceil_index()) {
            p.py = s.bottom();
            p.vy = 0.0;
        } else {
            if (!(prev_py + PLAYER_H <= s.top() + 2)) return die(false);
            p.py = s.top() - PLAYER_H;
            p.vy = 0.0;
        }
        box = player_rect();
    }

    ground_probe(false);
    if (hazard_hit()) return;
    // Tilts toward three times the velocity; not reduced modulo 360.
    p.angle += (p.vy * 3.0 - p.angle) * 0.15;
    follow_camera();
}

void PlaytestSim::step_ball() {
    PlayerState& p = player;
    if (p.completed) return;
    if (advance_and_test_end_wall()) return;
    if (side_crash(true)) return;

    // Unlike the cube, the ball falls in every step, standing or not.
    const double gravity = p.gravity_flipped ? -GRAVITY : GRAVITY;
    p.vy = clamp_vy(p.vy + gravity, FALL_MAX);
    const double prev_py = p.py;
    p.py += p.vy;
    Rect box = player_rect();
    for (std::size_t i : world_->solids_near(box, near_.places)) {
        const Rect& s = solid(i);
        if (!box.colliderect(s)) continue;
        if (i == world_->floor_index()) {
            if (p.vy >= 0 && !p.gravity_flipped) {
                p.py = s.top() - PLAYER_H;
                p.vy = 0.0;
            } else if (p.gravity_flipped) {
                return die(false);
            }
        } else if (i == world_->ceil_index()) {
            if (p.gravity_flipped && p.vy <= 0) {
                p.py = s.bottom();
                p.vy = 0.0;
            }
        } else {
            // Either face of a block can catch the ball, within 4 px.
            if (prev_py + PLAYER_H <= s.top() + 4) {
                p.py = s.top() - PLAYER_H;
                p.vy = 0.0;
            } else if (prev_py >= s.bottom() - 4) {
                p.py = s.bottom();
                p.vy = 0.0;
            } else {
                return die(false);
            }
        }
        box = player_rect();
    }

    ground_probe(p.gravity_flipped);
    if (!p.on_ground) p.jump_used = false;
    if (hazard_hit()) return;
    p.angle = real_mod(p.gravity_flipped ? p.angle - 8 : p.angle + 8, 360);
    follow_camera();
}

void PlaytestSim::step_wave() {
    PlayerState& p = player;
    if (p.completed) return;
    if (advance_and_test_end_wall()) return;
    if (side_crash(true)) return;

    // Set, not accumulated: a fixed slope up or down.
    const bool up = p.gravity_flipped ? !jump_held : jump_held;
    p.vy = up ? -WAVE_SPEED_Y : WAVE_SPEED_Y;
    p.py += p.vy;
    // The real position against the integer edge.
    if (p.py < ceil_.bottom()) return die(false);
    if (p.py + PLAYER_H > world_->floor_rect().top()) {
        p.py = world_->floor_rect().top() - PLAYER_H;
        p.vy = 0.0;
    }
    const Rect box = player_rect();
    for (std::size_t i : world_->solids_near(box, near_.places)) {
        if (i == world_->floor_index()) continue;
        if (box.colliderect(solid(i))) return die(false);
    }
    p.on_ground = false;
    p.jump_used = false;
    if (hazard_hit()) return;
    p.angle = p.vy < 0 ? -45.0 : 45.0;
    follow_camera();
}
