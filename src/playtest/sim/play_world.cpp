#include "playtest/sim/play_world.hpp"

#include <nlohmann/json.hpp>

#include "content/world.hpp"
#include "content/catalogue.hpp"

namespace {

constexpr int PLAYER_HEIGHT = 54;

}  // namespace

std::optional<PlayObject> read_play_object(const nlohmann::ordered_json& obj) {
    const auto fields = read_level_object(obj);
    if (!fields || fields->id == nullptr) return std::nullopt;
    return PlayObject{*fields->id, fields->gx, fields->gy};
}

PlayWorld build_play_world(const LevelData& level) {
    PlayWorld w;
    const nlohmann::ordered_json* objects = level_objects(level);
    if (objects) {
        for (const auto& obj : *objects) {
            // An entry without a usable id has no kind, so it is no object
            // of play at all.
            const auto o = read_level_object(obj);
            if (!o || o->id == nullptr) continue;
            const int wx = o->gx * CELL;
            const int wy = o->gy * CELL;
            const std::string& id = *o->id;
            // The first category that matches decides; the hazard boxes are
            // narrow posts inside the cell, the pads strips along its bottom,
            // and a portal reaches 49 px into the cell above.
            if (is_solid_id(id)) {
                w.solids.push_back(Rect{wx, wy, CELL, CELL});
            } else if (id == "spike") {
                w.hazards.push_back(Rect{wx + CELL / 2 - 8, wy + CELL / 4, 16, CELL * 3 / 4});
            } else if (id == "shortspike") {
                w.hazards.push_back(Rect{wx + CELL / 2 - 8, wy + CELL - 56 + 10, 16, 36});
            } else if (is_pad_id(id)) {
                if (id == "yellowpad")
                    w.pads.push_back({Rect{wx, wy + 44, CELL, 16}, id});
                else
                    w.pads.push_back({Rect{wx, wy + 41, CELL, 19}, id});
            } else if (is_orb_id(id)) {
                w.orbs.push_back({Rect{wx, wy, CELL, CELL}, id});
            } else if (is_portal_id(id)) {
                w.portals.push_back({Rect{wx, wy - 49, CELL, 109}, id});
            }
        }
    }
    // The floor, then the ceiling: always the last two solids.
    w.solids.push_back(Rect{-100000, FLOOR_GY * CELL, 999999, 1200});
    w.solids.push_back(Rect{-100000, -720, 999999, 600});
    w.start_x = 2 * CELL;
    w.start_y = FLOOR_GY * CELL - PLAYER_HEIGHT;

    // Every object counts for the end wall, whatever its id.
    w.furthest_x = 0;
    if (objects) {
        for (const auto& obj : *objects) {
            const auto o = read_level_object(obj);
            if (o && o->id != nullptr && o->gx * CELL > w.furthest_x) w.furthest_x = o->gx * CELL;
        }
    }
    w.end_wall_x = w.furthest_x + 7 * CELL;
    w.end_wall_rect = Rect{w.end_wall_x, -1000, 50, 3000};
    return w;
}
