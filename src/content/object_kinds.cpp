#include "content/object_kinds.hpp"

#include <array>
#include <cstddef>

#include "content/world.hpp"

namespace {

// The hazards are narrow posts inside the cell; the pads strips along its
// bottom, as their pictures lie; a portal reaches 49 px into the cell above,
// as its picture does.
constexpr Rect WHOLE_CELL{0, 0, CELL, CELL};
constexpr Rect SPIKE_POST{CELL / 2 - 8, CELL / 4, 16, CELL * 3 / 4};
constexpr Rect SHORT_SPIKE_POST{CELL / 2 - 8, CELL - 56 + 10, 16, 36};
constexpr Rect PORTAL_SPAN{0, CELL - PORTAL_H, CELL, PORTAL_H};

// In the order of ObjectKind.
const std::array<KindInfo, 13> KINDS = {{
    {.role = ObjectRole::Solid, .hit = WHOLE_CELL},
    {.role = ObjectRole::Hazard, .hit = SPIKE_POST},
    {.role = ObjectRole::Hazard, .hit = SHORT_SPIKE_POST},
    {.role = ObjectRole::Pad, .hit = Rect{0, CELL - YELLOW_PAD_H, CELL, YELLOW_PAD_H}, .launch_vy = PAD_VEL_Y},
    {.role = ObjectRole::Pad, .hit = Rect{0, CELL - PINK_PAD_H, CELL, PINK_PAD_H}, .launch_vy = PAD_VEL_PINK},
    {.role = ObjectRole::Orb, .hit = WHOLE_CELL, .launch_vy = ORB_VEL_Y, .orb = OrbAction::Jump},
    {.role = ObjectRole::Orb, .hit = WHOLE_CELL, .launch_vy = ORB_VEL_PINK, .orb = OrbAction::Jump},
    {.role = ObjectRole::Orb, .hit = WHOLE_CELL, .orb = OrbAction::FlipGravity},
    {.role = ObjectRole::Orb, .hit = WHOLE_CELL, .launch_vy = ORB_VEL_Y, .orb = OrbAction::FlipAndJump},
    {.role = ObjectRole::Portal, .hit = PORTAL_SPAN, .mode = GameMode::Ship},
    {.role = ObjectRole::Portal, .hit = PORTAL_SPAN, .mode = GameMode::Cube},
    {.role = ObjectRole::Portal, .hit = PORTAL_SPAN, .mode = GameMode::Ball},
    {.role = ObjectRole::Portal, .hit = PORTAL_SPAN, .mode = GameMode::Wave},
}};

static_assert(KINDS.size() == static_cast<std::size_t>(ObjectKind::WavePortal) + 1);

}  // namespace

const KindInfo& kind_info(ObjectKind kind) { return KINDS[static_cast<std::size_t>(kind)]; }
