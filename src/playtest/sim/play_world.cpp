#include "playtest/sim/play_world.hpp"

#include "content/catalogue.hpp"
#include "content/world.hpp"
#include "playtest/sim/physics.hpp"

void PlayWorld::index_columns() {
    // The floor and the ceiling span the whole course: solids_near adds them.
    const auto rect = [](const Rect& r) { return r; };
    const auto tagged = [](const TaggedRect& t) { return t.rect; };
    solid_columns.build(solids, floor_index(), rect);
    hazard_columns.build(hazards, hazards.size(), rect);
    pad_columns.build(pads, pads.size(), tagged);
    orb_columns.build(orbs, orbs.size(), tagged);
    portal_columns.build(portals, portals.size(), tagged);
}

NearShapes PlayWorld::solids_near(const Rect& r, std::vector<std::size_t>& scratch) const {
    // The floor and the ceiling, last in the list, span the whole course.
    if (solid_columns.walked_whole()) return NearShapes::all(solids.size());
    near(solid_columns, r, scratch);
    scratch.push_back(floor_index());
    scratch.push_back(ceil_index());
    return NearShapes::of(scratch);
}

std::optional<PlayObject> read_play_object(const ObjectList& objects, std::size_t i) {
    const auto fields = objects.fields(i);
    if (!fields || fields->id == nullptr) return std::nullopt;
    return PlayObject{fields->id, fields->gx, fields->gy};
}

PlayWorld build_play_world(const LevelData& level) {
    PlayWorld w;
    const ObjectList* objects = level.objects();
    const std::size_t count = objects ? objects->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // An entry without a usable id has no kind, so it is no object of
        // play at all.
        const auto o = read_play_object(*objects, i);
        if (!o) continue;
        // Each id is resolved to its kind here, once; an id no table holds
        // takes no part in play but for the end wall.
        const PaletteItem* item = find_palette_item(*o->id);
        if (!item) continue;
        const KindInfo& kind = kind_info(item->kind);
        const Rect hit{o->gx * CELL + kind.hit.x, o->gy * CELL + kind.hit.y, kind.hit.w, kind.hit.h};
        switch (kind.role) {
        case ObjectRole::Solid: w.solids.push_back(hit); break;
        case ObjectRole::Hazard: w.hazards.push_back(hit); break;
        case ObjectRole::Pad: w.pads.push_back({hit, item->kind}); break;
        case ObjectRole::Orb: w.orbs.push_back({hit, item->kind}); break;
        case ObjectRole::Portal: w.portals.push_back({hit, item->kind}); break;
        }
    }
    // The floor, then the ceiling: always the last two solids.
    w.solids.push_back(Rect{-100000, FLOOR_GY * CELL, 999999, 1200});
    w.solids.push_back(Rect{-100000, -720, 999999, 600});
    w.start_x = 2 * CELL;
    w.start_y = FLOOR_GY * CELL - PLAYER_H;

    // Every object counts for the end wall, whatever its id.
    w.furthest_x = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto o = read_play_object(*objects, i);
        if (o && o->gx * CELL > w.furthest_x) w.furthest_x = o->gx * CELL;
    }
    w.end_wall_x = w.furthest_x + END_WALL_GAP * CELL;
    w.end_wall_rect = Rect{w.end_wall_x, END_WALL_TOP, END_WALL_W, END_WALL_H};
    w.index_columns();
    return w;
}

PlayWorld::Slice PlayWorld::slice(int left, int right) const {
    auto reaches = [&](const Rect& r) { return r.x < right && r.right() > left; };
    // The column indexes find every shape of the stretch among others; the
    // exact test decides, in list order.
    const Rect stretch{left, 0, right - left, 1};
    std::vector<std::size_t> scratch;
    PlayWorld n;
    Slice out;
    for (std::size_t i : near(solid_columns, stretch, scratch))
        if (i < floor_index() && reaches(solids[i])) n.solids.push_back(solids[i]);
    n.solids.push_back(floor_rect());
    n.solids.push_back(ceil_as_built());
    for (std::size_t i : near(hazard_columns, stretch, scratch))
        if (reaches(hazards[i])) n.hazards.push_back(hazards[i]);
    for (std::size_t i : near(pad_columns, stretch, scratch))
        if (reaches(pads[i].rect)) n.pads.push_back(pads[i]);
    for (std::size_t i : near(orb_columns, stretch, scratch)) {
        if (!reaches(orbs[i].rect)) continue;
        n.orbs.push_back(orbs[i]);
        out.orbs.push_back(i);
    }
    for (std::size_t i : near(portal_columns, stretch, scratch)) {
        if (!reaches(portals[i].rect)) continue;
        n.portals.push_back(portals[i]);
        out.portals.push_back(i);
    }
    n.start_x = start_x;
    n.start_y = start_y;
    n.furthest_x = furthest_x;
    n.end_wall_x = end_wall_x;
    n.end_wall_rect = end_wall_rect;
    n.index_columns();
    out.world = std::make_shared<const PlayWorld>(std::move(n));
    return out;
}

PlayWorld::Slice PlayWorld::slice_around(int column) const {
    return slice(column * CELL - 2 * CELL, column * CELL + 4 * CELL);
}
