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
constexpr Rect PORTAL_SPAN{0, CELL - 109, CELL, 109};

// In the order of ObjectKind.
const std::array<KindInfo, 13> KINDS = {{
    {ObjectRole::Solid, WHOLE_CELL},
    {ObjectRole::Hazard, SPIKE_POST},
    {ObjectRole::Hazard, SHORT_SPIKE_POST},
    {ObjectRole::Pad, Rect{0, CELL - 16, CELL, 16}, PAD_VEL_Y},
    {ObjectRole::Pad, Rect{0, CELL - 19, CELL, 19}, PAD_VEL_PINK},
    {ObjectRole::Orb, WHOLE_CELL, ORB_VEL_Y, OrbAction::Jump},
    {ObjectRole::Orb, WHOLE_CELL, ORB_VEL_PINK, OrbAction::Jump},
    {ObjectRole::Orb, WHOLE_CELL, 0.0, OrbAction::FlipGravity},
    {ObjectRole::Orb, WHOLE_CELL, ORB_VEL_Y, OrbAction::FlipAndJump},
    {ObjectRole::Portal, PORTAL_SPAN, 0.0, OrbAction::Jump, GameMode::Ship},
    {ObjectRole::Portal, PORTAL_SPAN, 0.0, OrbAction::Jump, GameMode::Cube},
    {ObjectRole::Portal, PORTAL_SPAN, 0.0, OrbAction::Jump, GameMode::Ball},
    {ObjectRole::Portal, PORTAL_SPAN, 0.0, OrbAction::Jump, GameMode::Wave},
}};

static_assert(KINDS.size() == static_cast<std::size_t>(ObjectKind::WavePortal) + 1);

}  // namespace

const KindInfo& kind_info(ObjectKind kind) { return KINDS[static_cast<std::size_t>(kind)]; }
