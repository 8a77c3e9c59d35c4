// The sub-steps every mode shares, and the dispatch by mode. Every
// comparison and the order of every operation is part of the behaviour: a
// replay must give the same doubles as the original run.
#include "playtest/sim/mode_rules.hpp"

#include <array>
#include <cmath>

#include "content/world.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/play_colors.hpp"
#include "playtest/sim/real_math.hpp"

namespace {

// In GameMode's order.
constexpr std::array<const ModeRules*, MODE_COUNT> RULES{&CUBE_RULES, &SHIP_RULES, &BALL_RULES, &WAVE_RULES};

// The camera keeps the player 30 % of the screen width from its left edge.
constexpr double CAMERA_LEAD = WIDTH * 0.3;

}  // namespace

const ModeRules& mode_rules(GameMode m) { return *RULES[mode_index(m)]; }

bool ModeStep::can_jump() const {
    const PlayerState& p = sim_.player;
    return p.on_ground && !p.dead && !p.jump_used;
}

void ModeStep::ceiling_at_rest(int top) {
    sim_.player.ship_ceil_y.reset();
    sim_.ceil_.set_top(top);
    sim_.ceil_.set_height(120);
}

bool ModeStep::advance_and_test_end_wall() {
    sim_.player.px += PLAYER_SPEED;
    // Before any other test: reaching the wall and a block together completes.
    if (box().colliderect(world().end_wall_rect)) {
        complete();
        return true;
    }
    return false;
}

bool ModeStep::side_crash(bool skip_ceiling) {
    Rect box = this->box();
    int centre = box.centery();
    for (std::size_t i : solids_near(box)) {
        if (is_floor(i)) continue;
        if (skip_ceiling && is_ceiling(i)) continue;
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

bool ModeStep::hazard_hit() {
    Rect box = sim_.kill_box();
    for (std::size_t i : world().near(world().hazard_columns, box, sim_.near_.places)) {
        if (box.colliderect(world().hazards[i])) {
            die(false);
            return true;
        }
    }
    return false;
}

void ModeStep::ground_probe(bool over_head) {
    PlayerState& p = sim_.player;
    int x = trunc_int(p.px) + 4;
    int y = over_head ? trunc_int(p.py) - 2 : trunc_int(p.py) + PLAYER_H;
    Rect probe{x, y, 46, 2};
    // The floor and the ceiling count as ground too.
    bool ground = false;
    for (std::size_t i : solids_near(probe)) {
        if (probe.colliderect(solid(i))) {
            ground = true;
            break;
        }
    }
    p.on_ground = ground;
}

void ModeStep::follow_camera() { sim_.cam_x += (sim_.player.px - CAMERA_LEAD - sim_.cam_x) * 0.15; }

void ModeStep::die(bool burst) {
    sim_.player.dead = true;
    sim_.player.dead_timer = DEAD_WAIT;
    if (burst) create_death_particles();
}

void ModeStep::complete() {
    sim_.player.completed = true;
    sim_.player.completed_timer = COMPLETED_WAIT;
}

void ModeStep::create_death_particles() {
    constexpr double PI = 3.141592653589793;
    const PlayerState& p = sim_.player;
    std::vector<DeathParticle>& burst = sim_.looks.death_particles;
    burst.clear();
    for (int i = 0; i < 12; ++i) {
        double degrees = i / 12.0 * 360.0;
        double radians = degrees * (PI / 180.0);
        double speed = 3 + (i % 3) * 2;
        DeathParticle d;
        d.vx = std::cos(radians) * speed;
        d.vy = std::sin(radians) * speed;
        d.x = p.px + floor_div(PLAYER_W, 2);
        d.y = p.py + floor_div(PLAYER_H, 2);
        d.life = 30;
        d.color = PLAY_DEATH_PARTICLE;
        burst.push_back(d);
    }
}
