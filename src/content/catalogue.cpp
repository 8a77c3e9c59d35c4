#include "content/catalogue.hpp"

namespace {
constexpr std::string_view EG = "editorandgame";
}

const std::vector<PaletteItem> PALETTE = {
    {"block", "Block", {"sprites", EG, "blocks"}, "block.png", CELL, CELL, ObjectKind::Block},
    {"spike", "Spike", {"sprites", EG, "hazards"}, "spike.png", CELL, CELL, ObjectKind::Spike},
    {"shortspike", "Short Spike", {"sprites", EG, "hazards"}, "shortspike.png", CELL, CELL, ObjectKind::ShortSpike},
    {"yelloworb", "Yellow Orb", {"sprites", EG, "orbs"}, "yelloworb.png", CELL, CELL, ObjectKind::YellowOrb},
    {"yellowpad", "Yellow Pad", {"sprites", EG, "pads"}, "yellowpad.png", CELL, YELLOW_PAD_H, ObjectKind::YellowPad},
    {"pinkorb", "Pink Orb", {"sprites", EG, "orbs"}, "pinkorb.png", CELL, CELL, ObjectKind::PinkOrb},
    {"pinkpad", "Pink Pad", {"sprites", EG, "pads"}, "pinkpad.png", CELL, PINK_PAD_H, ObjectKind::PinkPad},
    {"gravityorb", "Gravity Orb", {"sprites", EG, "orbs"}, "gravityorb.png", CELL, CELL, ObjectKind::GravityOrb},
    {"gravityorb1", "Grav Jump", {"sprites", EG, "orbs"}, "gravityorb1.png", CELL, CELL, ObjectKind::GravityJumpOrb},
    {"shipportal", "Ship Portal", {"sprites", EG, "gamemodes/portals"}, "shipportal.png", CELL, PORTAL_H, ObjectKind::ShipPortal},
    {"cubeportal", "Cube Portal", {"sprites", EG, "gamemodes/portals"}, "cubeportal.png", CELL, PORTAL_H, ObjectKind::CubePortal},
    {"ballportal", "Ball Portal", {"sprites", EG, "gamemodes/portals"}, "ballportal.png", CELL, PORTAL_H, ObjectKind::BallPortal},
    {"waveportal", "Wave Portal", {"sprites", EG, "gamemodes/portals"}, "waveportal.png", CELL, PORTAL_H, ObjectKind::WavePortal},
    {"gridblock1", "Grid 1", {"sprites", EG, "blocks"}, "gridblock (1).png", CELL, CELL, ObjectKind::Block},
    {"gridblock2", "Grid 2", {"sprites", EG, "blocks"}, "gridblock (2).png", CELL, CELL, ObjectKind::Block},
    {"gridblock3", "Grid 3", {"sprites", EG, "blocks"}, "gridblock (3).png", CELL, CELL, ObjectKind::Block},
    {"gridblock4", "Grid 4", {"sprites", EG, "blocks"}, "gridblock (4).png", CELL, CELL, ObjectKind::Block},
    {"gridblock5", "Grid 5", {"sprites", EG, "blocks"}, "gridblock (5).png", CELL, CELL, ObjectKind::Block},
    {"gridblock6", "Grid 6", {"sprites", EG, "blocks"}, "gridblock (6).png", CELL, CELL, ObjectKind::Block},
    {"gridblock7", "Grid 7", {"sprites", EG, "blocks"}, "gridblock (7).png", CELL, CELL, ObjectKind::Block},
};

namespace {
bool has_role(std::string_view id, ObjectRole role) {
    const PaletteItem* item = find_palette_item(id);
    return item && kind_info(item->kind).role == role;
}
}  // namespace

bool is_solid_id(std::string_view id) { return has_role(id, ObjectRole::Solid); }
bool is_hazard_id(std::string_view id) { return has_role(id, ObjectRole::Hazard); }

const PaletteItem* find_palette_item(std::string_view id) {
    for (const auto& item : PALETTE)
        if (item.id == id) return &item;
    return nullptr;
}

int object_picture_height(std::string_view id) {
    // The catalogue's picture size; an id it does not hold is a cell high.
    const PaletteItem* item = find_palette_item(id);
    return item ? item->h : CELL;
}
