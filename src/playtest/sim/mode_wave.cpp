// The wave: climbs while the control is held and dives otherwise, at a fixed
// slope; any solid but the floor kills it.
#include "content/world.hpp"
#include "playtest/sim/mode_rules.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/real_math.hpp"

namespace {

void wave_use_control(ModeStep&) {}

// Starts four heights above the floor, level, with gravity upright.
void wave_enter(PlayerState& p) {
    p.gravity_flipped = false;
    p.py = FLOOR_GY * CELL - 4 * PLAYER_H;
    p.vy = 0.0;
}

void wave_place_ceiling(ModeStep& s) { s.ceiling_at_rest(-1200); }

void wave_step(ModeStep& s) {
    PlayerState& p = s.player();
    if (s.advance_and_test_end_wall()) return;
    if (s.side_crash(true)) return;

    // Set, not accumulated: a fixed slope up or down.
    const bool up = p.gravity_flipped ? !s.held() : s.held();
    p.vy = up ? -WAVE_SPEED_Y : WAVE_SPEED_Y;
    p.py += p.vy;
    // The real position against the integer edge.
    if (p.py < s.ceiling().bottom()) return s.die(false);
    if (p.py + PLAYER_H > s.world().floor_rect().top()) {
        p.py = s.world().floor_rect().top() - PLAYER_H;
        p.vy = 0.0;
    }
    const Rect box = s.box();
    for (std::size_t i : s.solids_near(box)) {
        if (s.is_floor(i)) continue;
        if (box.colliderect(s.solid(i))) return s.die(false);
    }
    p.on_ground = false;
    p.jump_used = false;
    if (s.hazard_hit()) return;
    p.angle = p.vy < 0 ? -45.0 : 45.0;
    s.follow_camera();
}

}  // namespace

const ModeRules WAVE_RULES{GameMode::Wave, wave_use_control, wave_enter, wave_place_ceiling, wave_step};
