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

const IconTable ICON_CUBES{"cube",
                           {{"cube7", "cube (7).png"},
                            {"cube8", "cube (8).png"},
                            {"cube9", "cube (9).png"},
                            {"cube11", "cube (11).png"}}};
const IconTable ICON_SHIPS{"ship", {{"ship1", "ship (1).png"}, {"ship2", "ship (2).png"}, {"ship3", "ship (3).png"}}};
// The first ball's file is spelt with an underscore, unlike the others.
const IconTable ICON_BALLS{"ball",
                           {{"ball1", "ball_1.png"},
                            {"ball2", "ball2.png"},
                            {"ball3", "ball3.png"},
                            {"ball4", "ball4.png"},
                            {"ball5", "ball5.png"},
                            {"ball6", "ball6.png"},
                            {"ball7", "ball7.png"}}};
const IconTable ICON_WAVES{"wave",
                           {{"wave1", "wave (1).png"},
                            {"wave2", "wave (2).png"},
                            {"wave3", "wave (3).png"},
                            {"wave4", "wave (4).png"},
                            {"wave5", "wave (5).png"},
                            {"wave6", "wave (6).png"},
                            {"wave7", "wave (7).png"},
                            {"wave8", "wave (8).png"},
                            {"wave9", "wave (9).png"},
                            {"wave10", "wave (10).png"}}};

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
