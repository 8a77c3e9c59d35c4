// The ship: flies up while the control is held and sinks otherwise, under a
// ceiling that eases down into place; gravity flips play no part.
#include "content/world.hpp"
#include "playtest/sim/mode_rules.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/real_math.hpp"

namespace {

void ship_use_control(ModeStep&) {}

// Keeps gravity as it is.
void ship_enter(PlayerState&) {}

void ship_place_ceiling(ModeStep& s) {
    PlayerState& p = s.player();
    constexpr double zoom = PlaytestSim::zoom;
    const int floor_y = FLOOR_GY * CELL;
    const int target = floor_y - trunc_int(HEIGHT / zoom) + trunc_int(CELL * zoom);
    if (!p.ship_ceil_y) p.ship_ceil_y = static_cast<double>(floor_y - trunc_int(HEIGHT / zoom) - 200);
    // Eases toward 125 from below and, in doubles, stops just short of it,
    // so the truncated top settles at 124.
    *p.ship_ceil_y += (target - *p.ship_ceil_y) * 0.08;
    s.ceiling().set_top(trunc_int(*p.ship_ceil_y));
    s.ceiling().set_height(120);
}

void ship_step(ModeStep& s) {
    PlayerState& p = s.player();
    if (s.advance_and_test_end_wall()) return;
    if (s.side_crash(true)) return;

    p.vy = clamp_vy(p.vy + (s.held() ? SHIP_THRUST : SHIP_GRAV), SHIP_MAX);
    const double prev_py = p.py;
    p.py += p.vy;
    Rect box = s.box();
    for (std::size_t i : s.solids_near(box)) {
        const Rect& solid = s.solid(i);
        if (!box.colliderect(solid)) continue;
        // The floor and the ceiling only stop the ship; a block kills it
        // unless it comes down onto it.
        if (s.is_floor(i)) {
            p.py = solid.top() - PLAYER_H;
            p.vy = 0.0;
            p.on_ground = true;
        } else if (s.is_ceiling(i)) {
            p.py = solid.bottom();
            p.vy = 0.0;
        } else {
            if (!(prev_py + PLAYER_H <= solid.top() + 2)) return s.die(false);
            p.py = solid.top() - PLAYER_H;
            p.vy = 0.0;
        }
        box = s.box();
    }

    s.ground_probe(false);
    if (s.hazard_hit()) return;
    // Tilts toward three times the velocity; not reduced modulo 360.
    p.angle += (p.vy * 3.0 - p.angle) * 0.15;
    s.follow_camera();
}

}  // namespace

const ModeRules SHIP_RULES{GameMode::Ship, ship_use_control, ship_enter, ship_place_ceiling, ship_step};
