#include "content/catalogue.hpp"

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
