#include "playtest/sim/playtest_sim.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "content/world.hpp"
#include "playtest/sim/mode_rules.hpp"
#include "playtest/sim/play_colors.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/real_math.hpp"

PlaytestSim::PlaytestSim(const LevelData& level)
    : PlaytestSim(std::make_shared<const PlayWorld>(build_play_world(level))) {}

PlaytestSim::PlaytestSim(std::shared_ptr<const PlayWorld> world)
    : world_(std::move(world)), ceil_(world_->ceil_as_built()) {
    // Without the music: the scene starts it once construction is over.
    reset_player();
    cam_x = 0.0;
    jump_held = false;
    jump_pressed = false;
}

void PlaytestSim::reset_player() {
    player = PlayerState{.px = static_cast<double>(world_->start_x), .py = static_cast<double>(world_->start_y)};
    looks = PlayerLooks{};
}

void PlaytestSim::restart_here() { restart_at_ = std::make_shared<const Checkpoint>(Checkpoint{player, looks, ceil_, cam_x}); }

void PlaytestSim::restart() {
    if (!restart_at_) {
        reset_player();
        cam_x = 0.0;
        return;
    }
    player = restart_at_->player;
    looks = restart_at_->looks;
    ceil_ = restart_at_->ceil;
    cam_x = restart_at_->cam_x;
}

Rect PlaytestSim::player_rect() const {
    return Rect{trunc_int(player.px), trunc_int(player.py), PLAYER_W, PLAYER_H};
}

Rect PlaytestSim::kill_box() const {
    return Rect{trunc_int(player.px) + floor_div(PLAYER_W, 2) - 12, trunc_int(player.py) + floor_div(PLAYER_H, 2) - 12,
                24, 24};
}

void PlaytestSim::press() {
    jump_held = true;
    jump_pressed = true;
    // Orbs act at the press, before the frame's step.
    try_orb();
}

void PlaytestSim::release() { jump_held = false; }

FrameOutcome PlaytestSim::play_frame(const FrameControls& controls) {
    // A press reads nothing a release changes: the presses in their order,
    // then the control as the frame's events left it, act as the events did.
    for (int i = 0; i < controls.presses; ++i) press();
    if (controls.held) jump_held = *controls.held;
    return update();
}

FrameOutcome PlaytestSim::update() {
    PlayerState& p = player;
    if (p.dead) {
        --p.dead_timer;
        for (auto& d : looks.death_particles) {
            d.x += d.vx;
            d.y += d.vy;
            --d.life;
        }
        std::erase_if(looks.death_particles, [](const DeathParticle& d) { return d.life <= 0; });
        if (p.dead_timer <= 0) {
            restart();
            return FrameOutcome::Restarted;
        }
        return FrameOutcome::Continue;
    }
    if (p.completed) {
        --p.completed_timer;
        p.px += 15;
        // Uses the px just advanced: the player sinks while short of the wall
        // and rises once past it. The angle is not reduced on purpose.
        p.py += (world_->end_wall_x - p.px) * 0.05;
        p.angle += 30;
        return p.completed_timer <= 0 ? FrameOutcome::Finished : FrameOutcome::Continue;
    }

    // Each mode uses the control its own way: the cube jumps while it is
    // held, the ball swaps gravity on a press.
    ModeStep step(*this);
    mode_rules(p.gamemode).use_control(step);
    jump_pressed = false;
    check_portals();
    // The portals may have changed the mode.
    mode_rules(p.gamemode).place_ceiling(step);
    mode_rules(p.gamemode).step(step);
    // Also in a frame whose step ended in death or completion.
    if (player_mode(p.gamemode).leaves_trail) {
        looks.trail.push_back({p.px, p.py});
        if (looks.trail.size() > TRAIL_MAX) looks.trail.erase(looks.trail.begin());
    }
    return FrameOutcome::Continue;
}

void PlaytestSim::try_orb() {
    PlayerState& p = player;
    // Works while running and, unchecked, during the completion animation.
    if (p.dead) return;
    Rect reach = player_rect().inflate(10, 10);
    for (std::size_t i : world_->near(world_->orb_columns, reach, near_.places)) {
        int index = static_cast<int>(i);
        if (p.orb_used.contains(index)) continue;
        const TaggedRect& orb = world_->orbs[i];
        if (!orb.rect.colliderect(reach)) continue;
        const KindInfo& kind = kind_info(orb.kind);
        switch (kind.orb) {
        case OrbAction::FlipGravity: p.gravity_flipped = !p.gravity_flipped; break;
        case OrbAction::FlipAndJump:
            p.gravity_flipped = !p.gravity_flipped;
            p.vy = p.gravity_flipped ? -kind.launch_vy : kind.launch_vy;
            break;
        case OrbAction::Jump: p.vy = p.gravity_flipped ? -kind.launch_vy : kind.launch_vy; break;
        }
        p.on_ground = false;
        p.orb_used.insert(index);
        // One press uses one orb.
        return;
    }
}

void PlaytestSim::check_portals() {
    PlayerState& p = player;
    // Every unused portal under the box acts, in list order, against the box
    // as it stood before any of them: the last one decides the mode.
    Rect box = player_rect();
    for (std::size_t i : world_->near(world_->portal_columns, box, near_.places)) {
        int index = static_cast<int>(i);
        if (p.portal_used.contains(index)) continue;
        const TaggedRect& portal = world_->portals[i];
        if (!portal.rect.colliderect(box)) continue;
        p.portal_used.insert(index);
        p.gamemode = kind_info(portal.kind).mode;
        mode_rules(p.gamemode).enter(p);
    }
}

namespace {

// A real on a grid of the given step, or its exact bits for step 0.
std::uint64_t on_grid(double v, double step) {
    if (step == 0.0) return std::bit_cast<std::uint64_t>(v + 0.0);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / step)));
}

// Renumbers used orbs or portals from one stretch's lists to another's.
void renumber(std::set<int>& used, const std::vector<std::size_t>& from, const std::vector<std::size_t>& to) {
    std::set<int> now;
    for (int i : used) {
        const std::size_t whole = from[static_cast<std::size_t>(i)];
        const auto it = std::lower_bound(to.begin(), to.end(), whole);
        if (it != to.end() && *it == whole) now.insert(static_cast<int>(it - to.begin()));
    }
    used = std::move(now);
}

// Orbs and portals the player has left behind for good play no part in what
// comes: the reach of a press starts 5 px behind the box and the box only
// moves on, so two cells behind it they are out of every reach.
constexpr int BEHIND = 2 * CELL;

}  // namespace

void PlaytestSim::move_to_slice(const PlayWorld::Slice& from, const PlayWorld::Slice& to) {
    renumber(player.orb_used, from.orbs, to.orbs);
    renumber(player.portal_used, from.portals, to.portals);
    move_to_world(to.world);
}

// Left out of the key: px (the runs of a frame stand at the same place),
// the angle, which turns the picture and decides nothing else, and the
// death, the completion and their timers (the runs keyed are going on).
// The camera, the looks and the ceiling's place before the frame play no
// part: every frame places the ceiling before the step reads it. A new field
// of PlayerState changes its size and fails the check: place it in the key
// or among those left out here, then give the check its new size.
#if defined(__GLIBCXX__) && defined(__x86_64__)
static_assert(sizeof(PlayerState) == 168, "a field of PlayerState the state key has not placed");
#endif
StateKey PlaytestSim::state_key(const StateGrid& grid) const {
    const PlayerState& p = player;
    const auto mode = static_cast<std::size_t>(p.gamemode);
    StateKey k;
    k.py = on_grid(p.py, grid.py_step[mode]);
    k.vy = on_grid(p.vy, grid.vy_step[mode]);
    k.ceil = p.ship_ceil_y ? std::bit_cast<std::uint64_t>(*p.ship_ceil_y + 0.0) : 0;
    std::uint64_t used = 0;
    auto mix = [&used](std::uint64_t v) { used = (used ^ v) * 0x100000001b3ull + 0x9e37ull; };
    for (int i : p.orb_used) mix(static_cast<std::uint64_t>(i) + 1);
    mix(0);
    for (int i : p.portal_used) mix(static_cast<std::uint64_t>(i) + 1);
    k.used = used;
    k.flags = static_cast<std::uint32_t>(p.gamemode) | (p.gravity_flipped ? 4u : 0u) | (p.on_ground ? 8u : 0u) |
              (p.jump_used ? 16u : 0u) | (jump_held ? 32u : 0u) | (p.ship_ceil_y ? 64u : 0u);
    return k;
}

// The looks are drawing only.
bool PlaytestSim::goes_on_like(const PlaytestSim& other) const {
    return player == other.player && jump_held == other.jump_held && jump_pressed == other.jump_pressed &&
           ceil_rect() == other.ceil_rect();
}

void PlaytestSim::drop_history() {
    PlayerState& p = player;
    const PlayWorld& w = *world_;
    const int behind = trunc_int(p.px) - BEHIND;
    std::erase_if(p.orb_used, [&](int i) { return w.orbs[static_cast<std::size_t>(i)].rect.right() <= behind; });
    std::erase_if(p.portal_used, [&](int i) { return w.portals[static_cast<std::size_t>(i)].rect.right() <= behind; });
    looks = PlayerLooks{};
}
