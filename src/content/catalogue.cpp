#include "content/catalogue.hpp"

#include <algorithm>

namespace {
constexpr std::string_view EG = "editorandgame";
}

const std::vector<PaletteItem> PALETTE = {
    {"block", "Block", {"sprites", EG, "blocks"}, "block.png", 60, 60},
    {"spike", "Spike", {"sprites", EG, "hazards"}, "spike.png", 60, 60},
    {"shortspike", "Short Spike", {"sprites", EG, "hazards"}, "shortspike.png", 60, 60},
    {"yelloworb", "Yellow Orb", {"sprites", EG, "orbs"}, "yelloworb.png", 60, 60},
    {"yellowpad", "Yellow Pad", {"sprites", EG, "pads"}, "yellowpad.png", 60, 16},
    {"pinkorb", "Pink Orb", {"sprites", EG, "orbs"}, "pinkorb.png", 60, 60},
    {"pinkpad", "Pink Pad", {"sprites", EG, "pads"}, "pinkpad.png", 60, 19},
    {"gravityorb", "Gravity Orb", {"sprites", EG, "orbs"}, "gravityorb.png", 60, 60},
    {"gravityorb1", "Grav Jump", {"sprites", EG, "orbs"}, "gravityorb1.png", 60, 60},
    {"shipportal", "Ship Portal", {"sprites", EG, "gamemodes/portals"}, "shipportal.png", 60, 109},
    {"cubeportal", "Cube Portal", {"sprites", EG, "gamemodes/portals"}, "cubeportal.png", 60, 109},
    {"ballportal", "Ball Portal", {"sprites", EG, "gamemodes/portals"}, "ballportal.png", 60, 109},
    {"waveportal", "Wave Portal", {"sprites", EG, "gamemodes/portals"}, "waveportal.png", 60, 109},
    {"gridblock1", "Grid 1", {"sprites", EG, "blocks"}, "gridblock (1).png", 60, 60},
    {"gridblock2", "Grid 2", {"sprites", EG, "blocks"}, "gridblock (2).png", 60, 60},
    {"gridblock3", "Grid 3", {"sprites", EG, "blocks"}, "gridblock (3).png", 60, 60},
    {"gridblock4", "Grid 4", {"sprites", EG, "blocks"}, "gridblock (4).png", 60, 60},
    {"gridblock5", "Grid 5", {"sprites", EG, "blocks"}, "gridblock (5).png", 60, 60},
    {"gridblock6", "Grid 6", {"sprites", EG, "blocks"}, "gridblock (6).png", 60, 60},
    {"gridblock7", "Grid 7", {"sprites", EG, "blocks"}, "gridblock (7).png", 60, 60},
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
bool one_of(std::string_view id, std::initializer_list<std::string_view> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

bool is_solid_id(std::string_view id) {
    return one_of(id, {"block", "gridblock1", "gridblock2", "gridblock3", "gridblock4", "gridblock5", "gridblock6",
                       "gridblock7"});
}
bool is_hazard_id(std::string_view id) { return one_of(id, {"spike", "shortspike"}); }
bool is_pad_id(std::string_view id) { return one_of(id, {"yellowpad", "pinkpad"}); }
bool is_orb_id(std::string_view id) { return one_of(id, {"pinkorb", "yelloworb", "gravityorb", "gravityorb1"}); }
bool is_portal_id(std::string_view id) {
    return one_of(id, {"ballportal", "cubeportal", "shipportal", "waveportal"});
}

const PaletteItem* find_palette_item(std::string_view id) {
    for (const auto& item : PALETTE)
        if (item.id == id) return &item;
    return nullptr;
}
