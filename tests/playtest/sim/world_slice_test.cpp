/*
 * Checks PlayWorld::slice against a plain walk over the whole world's lists. One random level is
 * built, then cut at several left edges; for each cut the expected shapes are collected with
 * reaches_into and compared with the slice, by list order for solids, hazards, orbs and portals
 * and by count for pads. Level-wide start and end values must come through unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "playtest/sim/play_world.hpp"
#include "sim_support.hpp"

namespace {

// Enough objects of each list that the column indexes are used, not a walk.
LevelData crowded_level() {
    static const char* IDS[] = {"block", "spike", "yellowpad", "yelloworb", "shipportal", "gridblock2", "shortspike"};
    // The fixed seed gives the same level on each run. Columns go from 0 to 199 and rows from 0 to
    // 11, and two objects may land on one cell.
    std::mt19937 rng(7);
    LevelData level = level_of({});
    for (int i = 0; i < 600; ++i)
        level.editable_objects().push_back(IDS[rng() % 7], static_cast<int>(rng() % 200), static_cast<int>(rng() % 12));
    return level;
}

// Both edges are exclusive: a shape whose right side equals left, or whose x equals right, only
// touches the stretch and stays out.
bool reaches_into(const Rect& r, int left, int right) { return r.x < right && r.right() > left; }

// A slice holds exactly the shapes of the whole world that reach into its
// stretch, in list order, whichever way they are found.
TEST(WorldSlice, HoldsTheShapesReachingIntoTheStretchInListOrder) {
    const PlayWorld whole = build_play_world(crowded_level());
    for (int left : {-200, 0, 1234, 6000, 11990}) {
        const int right = left + 6 * CELL;
        SCOPED_TRACE("from " + std::to_string(left));
        const PlayWorld::Slice slice = whole.slice(left, right);
        const PlayWorld& near = *slice.world;

        std::vector<Rect> solids;
        for (std::size_t i = 0; i < whole.floor_index(); ++i)
            if (reaches_into(whole.solids[i], left, right)) solids.push_back(whole.solids[i]);
        // Floor and ceiling end the slice's list wherever the stretch lies, so they are added
        // without a reach test.
        solids.push_back(whole.floor_rect());
        solids.push_back(whole.ceil_as_built());
        EXPECT_EQ(near.solids, solids);

        std::vector<Rect> hazards;
        for (const Rect& h : whole.hazards)
            if (reaches_into(h, left, right)) hazards.push_back(h);
        EXPECT_EQ(near.hazards, hazards);

        std::size_t pads = 0;
        for (const TaggedRect& p : whole.pads) pads += reaches_into(p.rect, left, right) ? 1 : 0;
        EXPECT_EQ(near.pads.size(), pads);

        std::vector<std::size_t> orbs;
        for (std::size_t i = 0; i < whole.orbs.size(); ++i)
            if (reaches_into(whole.orbs[i].rect, left, right)) orbs.push_back(i);
        // Entry k gives the place in the whole world's list of the slice's own orb k.
        EXPECT_EQ(slice.orbs, orbs);
        ASSERT_EQ(near.orbs.size(), orbs.size());
        for (std::size_t k = 0; k < orbs.size(); ++k) EXPECT_EQ(near.orbs[k].rect, whole.orbs[orbs[k]].rect);

        std::vector<std::size_t> portals;
        for (std::size_t i = 0; i < whole.portals.size(); ++i)
            if (reaches_into(whole.portals[i].rect, left, right)) portals.push_back(i);
        EXPECT_EQ(slice.portals, portals);

        EXPECT_EQ(near.start_x, whole.start_x);
        EXPECT_EQ(near.start_y, whole.start_y);
        EXPECT_EQ(near.furthest_x, whole.furthest_x);
        EXPECT_EQ(near.end_wall_x, whole.end_wall_x);
        EXPECT_EQ(near.end_wall_rect, whole.end_wall_rect);
    }
}

}  // namespace
