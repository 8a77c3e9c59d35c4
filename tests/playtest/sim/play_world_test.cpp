/*
 * Builds play worlds from small levels and checks what a run will collide with: the list and
 * rectangle each object id gives, the floor and ceiling that close the list of solids, the start
 * position and the end wall. Malformed objects and documents must give the same world as if they
 * were absent. The last test checks the lookups of shapes near a rectangle against a plain scan of
 * the whole list, which serves as the reference.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "playtest/sim/play_world.hpp"
#include "sim_support.hpp"

namespace {

enum class List { Solids, Hazards, Pads, Orbs, Portals, None };

struct ShapeCase {
    const char* id;
    List list;
    Rect rect;  // for an object in cell (2, 9): wx 120, wy 540
};

// Gives the one level shape in the list, or null when the list holds none or several. Solids must
// number three, since the floor and ceiling are always added behind the level's own block at place
// 0. The pointer leads into w and is good only while w lives.
const Rect* only_shape(const PlayWorld& w, List list) {
    switch (list) {
    case List::Solids: return w.solids.size() == 3 ? &w.solids[0] : nullptr;
    case List::Hazards: return w.hazards.size() == 1 ? &w.hazards[0] : nullptr;
    case List::Pads: return w.pads.size() == 1 ? &w.pads[0].rect : nullptr;
    case List::Orbs: return w.orbs.size() == 1 ? &w.orbs[0].rect : nullptr;
    case List::Portals: return w.portals.size() == 1 ? &w.portals[0].rect : nullptr;
    case List::None: return nullptr;
    }
    return nullptr;
}

// Level shapes over all lists. The 2 taken off are the floor and ceiling; the sizes are unsigned,
// so a world without those two would wrap to a huge count.
std::size_t shape_count(const PlayWorld& w) {
    return w.solids.size() - 2 + w.hazards.size() + w.pads.size() + w.orbs.size() + w.portals.size();
}

// A count of one over all lists, together with a hit in the expected list, rules out an id that
// also lands in a second list. The rectangles are offsets from the cell's corner (120, 540): the
// spike's 142 and 555 are 22 px in and 15 px down, and a portal starts 49 px above its cell and
// ends at the cell's bottom, 491 + 109 = 600.
TEST(PlayWorld, EachKindBecomesItsShapeInItsList) {
    const ShapeCase cases[] = {
        {"block", List::Solids, {120, 540, 60, 60}},
        {"gridblock1", List::Solids, {120, 540, 60, 60}},
        {"gridblock7", List::Solids, {120, 540, 60, 60}},
        {"spike", List::Hazards, {142, 555, 16, 45}},
        {"shortspike", List::Hazards, {142, 554, 16, 36}},
        {"yellowpad", List::Pads, {120, 584, 60, 16}},
        {"pinkpad", List::Pads, {120, 581, 60, 19}},
        {"yelloworb", List::Orbs, {120, 540, 60, 60}},
        {"pinkorb", List::Orbs, {120, 540, 60, 60}},
        {"gravityorb", List::Orbs, {120, 540, 60, 60}},
        {"gravityorb1", List::Orbs, {120, 540, 60, 60}},
        {"shipportal", List::Portals, {120, 491, 60, 109}},
        {"cubeportal", List::Portals, {120, 491, 60, 109}},
        {"ballportal", List::Portals, {120, 491, 60, 109}},
        {"waveportal", List::Portals, {120, 491, 60, 109}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PlayWorld w = build_play_world(level_of({{c.id, 2, 9}}));
        EXPECT_EQ(shape_count(w), 1u);
        const Rect* r = only_shape(w, c.list);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(*r, c.rect);
    }
}

TEST(PlayWorld, PadsOrbsAndPortalsKeepTheirKinds) {
    PlayWorld w = build_play_world(
        level_of({{"pinkpad", 1, 9}, {"yellowpad", 2, 9}, {"gravityorb1", 3, 5}, {"waveportal", 4, 9}}));
    ASSERT_EQ(w.pads.size(), 2u);
    EXPECT_EQ(w.pads[0].kind, ObjectKind::PinkPad);
    EXPECT_EQ(w.pads[1].kind, ObjectKind::YellowPad);
    ASSERT_EQ(w.orbs.size(), 1u);
    EXPECT_EQ(w.orbs[0].kind, ObjectKind::GravityJumpOrb);
    ASSERT_EQ(w.portals.size(), 1u);
    EXPECT_EQ(w.portals[0].kind, ObjectKind::WavePortal);
}

// With no objects the furthest column counts as 0, so the wall stands at 7 * 60 = 420. The start
// height puts the 54 px player box exactly on the floor: 546 + 54 = 600. The ceiling's bottom is
// at -720 + 600 = -120.
TEST(PlayWorld, EmptyLevelHasFloorCeilingStartAndWallAt420) {
    PlayWorld w = build_play_world(level_of({}));
    ASSERT_EQ(w.solids.size(), 2u);
    EXPECT_EQ(w.floor_rect(), (Rect{-100000, 600, 999999, 1200}));
    EXPECT_EQ(w.ceil_as_built(), (Rect{-100000, -720, 999999, 600}));
    EXPECT_EQ(w.start_x, 120);
    EXPECT_EQ(w.start_y, 546);
    EXPECT_EQ(w.furthest_x, 0);
    EXPECT_EQ(w.end_wall_x, 420);
    EXPECT_EQ(w.end_wall_rect, (Rect{420, -1000, 50, 3000}));
}

TEST(PlayWorld, SolidsKeepObjectOrderWithFloorAndCeilingLast) {
    PlayWorld w = build_play_world(
        level_of({{"block", 5, 9}, {"spike", 6, 9}, {"gridblock3", 3, 2}, {"block", 5, 9}}));
    ASSERT_EQ(w.solids.size(), 5u);
    EXPECT_EQ(w.solids[0], (Rect{300, 540, 60, 60}));
    // The spike between the blocks goes to the hazards and takes no place here, so the gridblock
    // follows directly at place 1.
    EXPECT_EQ(w.solids[1], (Rect{180, 120, 60, 60}));
    // Two objects in one cell give two shapes.
    EXPECT_EQ(w.solids[2], (Rect{300, 540, 60, 60}));
    EXPECT_EQ(w.floor_index(), 3u);
    EXPECT_EQ(w.ceil_index(), 4u);
    EXPECT_EQ(w.solids[3].y, 600);
    EXPECT_EQ(w.solids[4].y, -720);
}

TEST(PlayWorld, EndWallStandsSevenCellsBeyondTheFurthestObject) {
    struct Case {
        std::initializer_list<Obj> objects;
        int wall;
    };
    // The wall is at (furthest column + 7) * 60, so column 12 gives 19 * 60 = 1140. Negative
    // columns never pull it left of 420, and the row plays no part.
    const Case cases[] = {
        {{{"block", 0, 9}}, 420},
        {{{"block", -4, 9}, {"spike", -1, 3}}, 420},
        {{{"block", 12, 9}, {"spike", 3, 9}}, 1140},
        // An unknown id adds no shape but still counts.
        {{{"lamp", 30, 9}, {"block", 2, 9}}, 2220},
        {{{"waveportal", 50, -20}}, 3420},
    };
    for (const auto& c : cases) {
        PlayWorld w = build_play_world(level_of(c.objects));
        EXPECT_EQ(w.end_wall_x, c.wall);
        EXPECT_EQ(w.end_wall_rect, (Rect{c.wall, -1000, 50, 3000}));
    }
    PlayWorld unknown = build_play_world(level_of({{"lamp", 30, 9}}));
    EXPECT_EQ(shape_count(unknown), 0u);
}

// Objects that a hand-edited file may hold. None may crash; the unusable ones
// add no shape and do not move the end wall.
TEST(PlayWorld, UnusableObjectsAreLeftOut) {
    using json = nlohmann::ordered_json;
    // Grid positions must be JSON integers within a million cells of zero: 40.0 is refused
    // although it is whole, because it parses as a float. The two longest numbers are the largest
    // unsigned and the smallest signed 64-bit values, which a careless conversion or negation
    // would turn into something else.
    const json bad_objects[] = {
        json::parse(R"({"id": 5, "gx": 40, "gy": 9})"),
        json::parse(R"({"id": null, "gx": 40, "gy": 9})"),
        json::parse(R"({"gx": 40, "gy": 9})"),
        json::parse(R"({"id": "block", "gy": 9})"),
        json::parse(R"({"id": "block", "gx": 40})"),
        json::parse(R"({"id": "block", "gx": 40.0, "gy": 9})"),
        json::parse(R"({"id": "block", "gx": 40.5, "gy": 9})"),
        json::parse(R"({"id": "block", "gx": true, "gy": 9})"),
        json::parse(R"({"id": "block", "gx": "40", "gy": 9})"),
        json::parse(R"({"id": "block", "gx": 40, "gy": [9]})"),
        json::parse(R"({"id": "block", "gx": 1000001, "gy": 9})"),
        json::parse(R"({"id": "block", "gx": 40, "gy": -1000001})"),
        json::parse(R"({"id": "block", "gx": 18446744073709551615, "gy": 9})"),
        json::parse(R"({"id": "block", "gx": -9223372036854775808, "gy": 9})"),
        json::parse(R"({"id": "block", "gx": 1e300, "gy": 9})"),
        json::parse(R"(["block", 40, 9])"),
        json::parse(R"("block")"),
        json::parse(R"(null)"),
    };
    for (const auto& bad : bad_objects) {
        SCOPED_TRACE(bad.dump());
        LevelData level = level_of({{"block", 3, 9}});
        level.editable_objects().push_back(bad);
        // Taken before building, to show that leaving an object out of the world does not remove
        // it from the level document.
        const json before = level.to_json();
        PlayWorld w = build_play_world(level);
        EXPECT_EQ(w.solids.size(), 3u);
        // Only the good block in column 3 counts: (3 + 7) * 60 = 600. An object accepted in column
        // 40 would move the wall to 2820.
        EXPECT_EQ(w.end_wall_x, 600);
        EXPECT_EQ(level.to_json(), before);
    }
}

// One cell further is refused in the test above; here both extremes give shapes. The pixel values
// reach 60 million and still fit an int, the wall included: 1000007 * 60 = 60000420.
TEST(PlayWorld, GridLimitsAreInclusive) {
    PlayWorld w = build_play_world(level_of({{"block", 1000000, -1000000}, {"spike", -1000000, 1000000}}));
    ASSERT_EQ(w.solids.size(), 3u);
    EXPECT_EQ(w.solids[0], (Rect{60000000, -60000000, 60, 60}));
    EXPECT_EQ(w.hazards[0], (Rect{-60000000 + 22, 60000015, 16, 45}));
    EXPECT_EQ(w.end_wall_x, 60000420);
}

TEST(PlayWorld, MembersOfTheWrongTypeCountAsAbsent) {
    using json = nlohmann::ordered_json;
    // The first document holds a usable block, but as a bare object where an array belongs, so it
    // must not be read as a list of one. All of them build the same world as an empty level.
    const json documents[] = {
        json::parse(R"({"name": "x", "objects": {"id": "block", "gx": 40, "gy": 9}, "settings": {}})"),
        json::parse(R"({"name": "x", "objects": "block", "settings": 3})"),
        json::parse(R"({"name": "x", "objects": null})"),
        json::parse(R"({"name": "x"})"),
        json::parse(R"([1, 2, 3])"),
        json::parse(R"(null)"),
        json::parse(R"(42)"),
    };
    for (const auto& doc : documents) {
        SCOPED_TRACE(doc.dump());
        PlayWorld w = build_play_world(LevelData::from_json(doc));
        EXPECT_EQ(w.solids.size(), 2u);
        EXPECT_EQ(w.end_wall_x, 420);
    }
}

}  // namespace

namespace {

// The places a walk over near shapes visits, and the places of the whole
// list's shapes that overlap r: the walk must meet all of these, in order.
template <class Shapes, class RectOf>
void expect_walk_meets_every_overlap(NearShapes walk, const Shapes& shapes, const Rect& r, RectOf rect_of) {
    std::vector<std::size_t> met;
    std::size_t previous = 0;
    bool first = true;
    for (std::size_t i : walk) {
        ASSERT_LT(i, shapes.size());
        if (!first) {
            // Strictly rising places also rule out visiting a shape twice, which would make it act
            // twice in a collision loop.
            ASSERT_LT(previous, i) << "places out of list order";
        }
        first = false;
        previous = i;
        // The walk may visit shapes that do not touch r, since it only narrows the search; those
        // are dropped here before comparing. Missing one that does overlap is the failure.
        if (rect_of(shapes[i]).colliderect(r)) met.push_back(i);
    }
    std::vector<std::size_t> overlapping;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (rect_of(shapes[i]).colliderect(r)) overlapping.push_back(i);
    EXPECT_EQ(met, overlapping);
}

}  // namespace

TEST(PlayWorld, WalksNearARectangleMeetEveryShapeOverlappingItInListOrder) {
    // Short lists are walked whole, long ones through their column index;
    // objects pile up in a few columns and stand at the grid's far ends.
    const char* kinds[] = {"block", "spike", "shortspike", "yellowpad", "pinkpad", "yelloworb", "gravityorb",
                           "shipportal", "waveportal"};
    for (const int count : {12, 3000}) {
        SCOPED_TRACE(count);
        std::mt19937 rng(static_cast<unsigned>(count));
        LevelData level = level_of({});
        for (int n = 0; n < count; ++n) {
            // Now and then at either end of the grid.
            int gx = static_cast<int>(rng() % 40) - 5;
            // Every seventh object goes to an end of the grid, right for odd n and left for even.
            // With gx from -5 to 34 before the shift, the columns run from 999955 to 999994 or
            // from -1000000 to -999961, so none passes the limit and is left out.
            if (n % 7 == 0) gx += n % 2 ? 999'960 : -999'995;
            level.editable_objects().push_back(kinds[rng() % std::size(kinds)], gx, static_cast<int>(rng() % 14) - 2);
        }
        const PlayWorld w = build_play_world(level);
        std::vector<std::size_t> scratch;
        auto rect = [](const Rect& r) { return r; };
        auto tagged = [](const TaggedRect& t) { return t.rect; };
        for (int q = 0; q < 400; ++q) {
            Rect r{static_cast<int>(rng() % 3000) - 600, static_cast<int>(rng() % 900) - 200,
                   1 + static_cast<int>(rng() % 130), 1 + static_cast<int>(rng() % 130)};
            // Half of the rectangles are shifted by the same distances as the far objects, as
            // otherwise they would hardly ever meet one.
            if (q % 4 == 1) r.x += 999'960 * CELL;
            if (q % 4 == 2) r.x -= 999'995 * CELL;
            SCOPED_TRACE(testing::Message() << "rectangle at " << r.x << ", " << r.y);
            // The calls share one scratch vector, so each walk has to be finished before the next
            // lookup is made; passing it straight to the check does that.
            expect_walk_meets_every_overlap(w.solids_near(r, scratch), w.solids, r, rect);
            expect_walk_meets_every_overlap(w.near(w.hazard_columns, r, scratch), w.hazards, r, rect);
            expect_walk_meets_every_overlap(w.near(w.pad_columns, r, scratch), w.pads, r, tagged);
            expect_walk_meets_every_overlap(w.near(w.orb_columns, r, scratch), w.orbs, r, tagged);
            expect_walk_meets_every_overlap(w.near(w.portal_columns, r, scratch), w.portals, r, tagged);
        }
    }
}
