#include "playtest/sim/play_world.hpp"

#include <algorithm>

#include "content/world.hpp"
#include "content/catalogue.hpp"

namespace {

constexpr int PLAYER_HEIGHT = 54;

}  // namespace

void ColumnIndex::add(const Rect& r, std::size_t index) { entries_.emplace_back(PlayWorld::column_of(r.left()), index); }

void ColumnIndex::finish() { std::sort(entries_.begin(), entries_.end()); }

void ColumnIndex::build(std::span<const Rect> shapes) {
    count_ = shapes.size();
    entries_.clear();
    if (count_ <= WALKED_WHOLE) return;
    entries_.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) add(shapes[i], i);
    finish();
}

void ColumnIndex::build(std::span<const TaggedRect> shapes) {
    count_ = shapes.size();
    entries_.clear();
    if (count_ <= WALKED_WHOLE) return;
    entries_.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) add(shapes[i].rect, i);
    finish();
}

void ColumnIndex::in_columns(int first, int last, std::vector<std::size_t>& out) const {
    out.clear();
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair<int, std::size_t>{first, 0});
    for (; it != entries_.end() && it->first <= last; ++it) out.push_back(it->second);
    // Each column's shapes are in list order; several columns are merged.
    std::sort(out.begin(), out.end());
}

void PlayWorld::index_columns() {
    // The floor and the ceiling span the whole course: solids_near adds them.
    solid_columns.build(std::span<const Rect>(solids).first(floor_index()));
    hazard_columns.build(hazards);
    pad_columns.build(pads);
    orb_columns.build(orbs);
    portal_columns.build(portals);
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
    // The floor, then the ceiling: always the last two solids.
    w.solids.push_back(Rect{-100000, FLOOR_GY * CELL, 999999, 1200});
    w.solids.push_back(Rect{-100000, -720, 999999, 600});
    w.start_x = 2 * CELL;
    w.start_y = FLOOR_GY * CELL - PLAYER_HEIGHT;

    // Every object counts for the end wall, whatever its id.
    w.furthest_x = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto o = read_play_object(*objects, i);
        if (o && o->gx * CELL > w.furthest_x) w.furthest_x = o->gx * CELL;
    }
    w.end_wall_x = w.furthest_x + 7 * CELL;
    w.end_wall_rect = Rect{w.end_wall_x, -1000, 50, 3000};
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
