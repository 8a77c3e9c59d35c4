// Runs of one level share its world: a copy of a run is another run from the
// same moment, and nothing one run does reaches another.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim_support.hpp"

namespace {

// A ship portal high enough that only a jump reaches it and an orb in the
// air on the way: runs that press differently part ways.
LevelData parting_level() { return level_of({{"yelloworb", 5, 7}, {"shipportal", 7, 8}, far_marker()}); }

struct Snapshot {
    double px, py, vy, angle, cam;
    bool dead;
    GameMode mode;
    Rect ceil;
    std::size_t orbs, portals;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snap(const PlaytestSim& sim) {
    const PlayerState& p = sim.player;
    return {p.px, p.py, p.vy, p.angle, sim.cam_x, p.dead, p.gamemode, sim.ceil_rect(), p.orb_used.size(),
            p.portal_used.size()};
}

// The jump control as the play-test's reference run presses it: held from
// frame 5 to 40.
void reference_input(PlaytestSim& sim, int frame) {
    if (frame == 5) sim.press();
    if (frame == 40) sim.release();
}

TEST(SharedWorld, CopiesShareTheWorldAndKeepTheirOwnCeiling) {
    auto world = std::make_shared<const PlayWorld>(build_play_world(parting_level()));
    PlaytestSim ship(world);
    PlaytestSim cube(world);
    EXPECT_EQ(&ship.world(), &cube.world());
    PlaytestSim copy = ship;
    EXPECT_EQ(&copy.world(), world.get());

    // Only the run that jumps reaches the portal; its ceiling starts down
    // while the other's stays far above.
    for (int f = 1; f <= 60; ++f) {
        reference_input(ship, f);
        ship.update();
        cube.update();
    }
    ASSERT_EQ(ship.player.gamemode, GameMode::Ship);
    ASSERT_EQ(cube.player.gamemode, GameMode::Cube);
    EXPECT_GT(ship.ceil_rect().y, -200);
    EXPECT_EQ(cube.ceil_rect().y, -1200);
    EXPECT_EQ(world->ceil_as_built(), (Rect{-100000, -720, 999999, 600}));
}

TEST(SharedWorld, ACopyGoesItsOwnWayAndLeavesTheOriginalAsItWouldHaveBeen) {
    auto world = std::make_shared<const PlayWorld>(build_play_world(parting_level()));
    PlaytestSim reference(world);
    std::vector<Snapshot> expected;
    for (int f = 1; f <= 200; ++f) {
        reference_input(reference, f);
        reference.update();
        expected.push_back(snap(reference));
    }

    PlaytestSim original(world);
    for (int f = 1; f <= 200; ++f) {
        reference_input(original, f);
        original.update();
        ASSERT_EQ(snap(original), expected[f - 1]) << "frame " << f;
        if (f != 20) continue;
        // A copy in the air: it presses the orb the original passes by and
        // lets go early, and plays on by itself.
        PlaytestSim copy = original;
        EXPECT_EQ(snap(copy), snap(original));
        copy.press();
        copy.release();
        EXPECT_EQ(copy.player.orb_used.size(), 1u);
        for (int g = 0; g < 100; ++g) copy.update();
        EXPECT_NE(snap(copy), expected[119]);
    }
}

}  // namespace
