#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One placeable object kind of the editor's palette.
struct PaletteItem {
    std::string_view id;
    std::string_view label;
    std::array<std::string_view, 3> folders;  // under ASSETS, unused trailing entries empty
    std::string_view file;
    int w;
    int h;
};

// One player icon of a mode's table.
struct IconEntry {
    std::string_view id;
    std::string_view file;
};

// An icon table and the folder its files lie in.
struct IconTable {
    std::string_view folder;
    std::vector<IconEntry> rows;
};

extern const std::vector<PaletteItem> PALETTE;
extern const IconTable ICON_CUBES;
extern const IconTable ICON_SHIPS;
extern const IconTable ICON_BALLS;
extern const IconTable ICON_WAVES;

// The object categories; every palette id belongs to exactly one.
bool is_solid_id(std::string_view id);
bool is_hazard_id(std::string_view id);
bool is_pad_id(std::string_view id);
bool is_orb_id(std::string_view id);
bool is_portal_id(std::string_view id);

// The palette row of an id, or nullptr for an id no table holds.
const PaletteItem* find_palette_item(std::string_view id);
