#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim_support.hpp"

namespace {

// A sim in the given mode, set up in the air or on the floor by the caller.
PlaytestSim sim_in(GameMode mode, std::initializer_list<Obj> objects = {}) {
    LevelData level = level_of(objects);
    level.editable_objects().push_back({{"id", "block"}, {"gx", 1000}, {"gy", -5}});
    PlaytestSim sim(level);
    sim.player.gamemode = mode;
    return sim;
}

TEST(ShipStep, HeldThrustReachesFullClimbInTheTwelfthStep) {
    PlaytestSim sim(level_of({{"shipportal", 2, 9}, far_marker()}));
    sim.jump_held = true;
    for (int step = 1; step <= 20; ++step) {
        sim.update();
        ASSERT_EQ(sim.player.gamemode, GameMode::Ship);
        EXPECT_EQ(sim.player.vy, -std::min(step, 12) * 1.0) << "step " << step;
    }
    EXPECT_FALSE(sim.player.dead);
}

TEST(ShipStep, ReleasedItSinksByPointSixAStepAndStandsOnTheFloor) {
    PlaytestSim sim = sim_in(GameMode::Ship);
    sim.player.py = 300.0;
    sim.player.vy = -3.0;
    double expected = -3.0;
    for (int step = 1; step <= 25; ++step) {
        sim.update();
        expected = std::min(expected + 0.6, 12.0);
        EXPECT_NEAR(sim.player.vy, expected, 1e-9) << "step " << step;
    }
    sim.update();
    EXPECT_EQ(sim.player.vy, 12.0);
    run_frames(sim, 60);
    // On the floor it sinks 0.6 px, which its truncated box does not feel,
    // then 1.2 px, and is put back: it stands, alternating.
    for (int f = 0; f < 4; ++f) {
        sim.update();
        EXPECT_FALSE(sim.player.dead);
        EXPECT_TRUE(sim.player.on_ground);
        EXPECT_TRUE(sim.player.py == 546.0 || sim.player.py == 546.6);
        EXPECT_LE(sim.player.vy, 0.6);
    }
}

TEST(ShipStep, CeilingSettlesAt124FromThe68thFrame) {
    PlaytestSim sim(level_of({{"shipportal", 2, 9}, far_marker()}));
    std::vector<int> tops;
    for (int f = 1; f <= 400; ++f) {
        sim.update();
        tops.push_back(sim.ceil_rect().y);
        EXPECT_EQ(sim.ceil_rect().h, 120);
    }
    EXPECT_EQ(tops[0], -130);  // trunc(-153 + 278 * 0.08)
    EXPECT_EQ(tops[66], 123);
    for (int f = 68; f <= 400; ++f) EXPECT_EQ(tops[f - 1], 124) << "frame " << f;
    EXPECT_LT(*sim.player.ship_ceil_y, 125.0);
}

TEST(ShipStep, CeilingAndFloorOnlyStopTheShip) {
    // Held under the settled ceiling: stopped at its bottom, 244.
    PlaytestSim up(level_of({{"shipportal", 2, 9}, far_marker()}));
    up.jump_held = true;
    run_frames(up, 200);
    EXPECT_FALSE(up.player.dead);
    EXPECT_EQ(up.player.py, 244.0);

    // Starting above the ceiling's final bottom, the descending ceiling
    // pushes the ship down with it, without harm.
    PlaytestSim pushed = sim_in(GameMode::Ship);
    pushed.player.py = 100.0;
    pushed.jump_held = true;
    for (int f = 1; f <= 120; ++f) {
        pushed.update();
        ASSERT_FALSE(pushed.player.dead) << "frame " << f;
        EXPECT_GE(pushed.player.py, pushed.ceil_rect().bottom());
    }
    EXPECT_EQ(pushed.player.py, 244.0);
}

TEST(ShipStep, BlocksKillFromBelowAndCarryFromAbove) {
    struct BlockCase {
        double py;
        double vy;
        bool held;
        bool dies;
        double rest_py;
    };
    // Block in cell (8, 7): x 480 to 540, y 420 to 480.
    const BlockCase cases[] = {
        {481.0, -5.0, true, true, 0.0},    // rises into its underside
        {368.0, 5.0, false, false, 366.0},  // feet 2 px below its top
        {369.0, 5.0, false, true, 0.0},     // 3 px below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.py);
        PlaytestSim sim = sim_in(GameMode::Ship, {{"block", 8, 7}});
        sim.player.px = 430.0;
        sim.player.py = c.py;
        sim.player.vy = c.vy;
        sim.jump_held = c.held;
        sim.update();
        EXPECT_EQ(sim.player.dead, c.dies);
        EXPECT_TRUE(sim.looks.death_particles.empty());
        if (!c.dies) {
            EXPECT_EQ(sim.player.py, c.rest_py);
            EXPECT_EQ(sim.player.vy, 0.0);
            EXPECT_TRUE(sim.player.on_ground);
        }
    }
}

TEST(ShipStep, TiltsTowardThreeTimesItsVelocity) {
    PlaytestSim sim = sim_in(GameMode::Ship);
    sim.player.py = 300.0;
    sim.player.angle = 10.0;
    sim.jump_held = true;
    sim.update();
    EXPECT_DOUBLE_EQ(sim.player.angle, 10.0 + (-3.0 - 10.0) * 0.15);
    for (int i = 0; i < 80; ++i) {
        sim.player.py = 300.0;
        sim.update();
    }
    EXPECT_NEAR(sim.player.angle, -36.0, 1e-3);
}

TEST(BallStep, RestingBallStandsAndRolls) {
    PlaytestSim sim(level_of({{"ballportal", 2, 9}, far_marker()}));
    for (int step = 1; step <= 60; ++step) {
        sim.update();
        ASSERT_EQ(sim.player.gamemode, GameMode::Ball);
        EXPECT_EQ(sim.player.py, 546.0);
        EXPECT_EQ(sim.player.vy, 0.0);
        EXPECT_TRUE(sim.player.on_ground);
        EXPECT_EQ(sim.player.angle, static_cast<double>(step * 8 % 360));
    }
}

TEST(BallStep, PressSwapsGravityAndRollsAlongTheLoweredCeiling) {
    PlaytestSim sim(level_of({{"ballportal", 2, 9}, far_marker()}));
    sim.update();
    sim.press();
    sim.release();  // a tap: the ball tests the press, not the hold
    sim.update();
    EXPECT_TRUE(sim.player.gravity_flipped);
    // Set by the swap, cleared again by the step that ends off the ground.
    EXPECT_FALSE(sim.player.jump_used);
    // The jump runs before the ceiling update: placed in the same frame.
    EXPECT_EQ(sim.ceil_rect().y, 0);
    EXPECT_EQ(sim.ceil_rect().bottom(), 120);
    EXPECT_DOUBLE_EQ(sim.player.vy, -11.1);
    EXPECT_DOUBLE_EQ(sim.player.py, 546.0 - 6 - 11.1);
    EXPECT_EQ(sim.player.angle, 0.0);  // 8, then 8 - 8 flipped
    run_frames(sim, 40);
    EXPECT_FALSE(sim.player.dead);
    EXPECT_EQ(sim.player.py, 120.0);
    EXPECT_EQ(sim.player.vy, 0.0);
    EXPECT_TRUE(sim.player.on_ground);

    // The next press swaps back down.
    sim.press();
    sim.update();
    EXPECT_FALSE(sim.player.gravity_flipped);
    EXPECT_EQ(sim.ceil_rect().y, -1200);
    EXPECT_DOUBLE_EQ(sim.player.vy, 11.1);
    EXPECT_DOUBLE_EQ(sim.player.py, 120.0 + 6 + 11.1);
}

TEST(BallStep, PressInTheAirIsNotKept) {
    PlaytestSim sim = sim_in(GameMode::Ball);
    sim.player.py = 400.0;
    sim.press();
    sim.update();
    EXPECT_FALSE(sim.jump_pressed);
    EXPECT_FALSE(sim.player.gravity_flipped);
    run_frames(sim, 30);
    EXPECT_TRUE(sim.player.on_ground);
    EXPECT_FALSE(sim.player.gravity_flipped);
    EXPECT_EQ(sim.player.py, 546.0);
}

TEST(BallStep, FloorAndCeilingByGravity) {
    // Flipped gravity and the floor: death.
    PlaytestSim down = sim_in(GameMode::Ball);
    down.player.gravity_flipped = true;
    down.player.py = 540.0;
    down.player.vy = 10.0;
    down.update();
    EXPECT_TRUE(down.player.dead);
    EXPECT_TRUE(down.looks.death_particles.empty());

    // Normal gravity and the ceiling: not stopped.
    PlaytestSim up = sim_in(GameMode::Ball);
    up.player.py = -1075.0;
    up.player.vy = -10.0;
    up.update();
    EXPECT_FALSE(up.player.dead);
    EXPECT_DOUBLE_EQ(up.player.py, -1083.9);

    // Normal gravity, rising through the floor: left alone.
    PlaytestSim rising = sim_in(GameMode::Ball);
    rising.player.py = 560.0;
    rising.player.vy = -5.0;
    rising.update();
    EXPECT_FALSE(rising.player.dead);
    EXPECT_DOUBLE_EQ(rising.player.py, 556.1);
}

// The cube lands on the face its gravity falls onto, within two pixels; the
// ball on either face, within four.
TEST(Landing, OnABlockWithinTheModesToleranceAndDiesBeyond) {
    struct LandCase {
        GameMode mode;
        bool flipped;
        double py;  // the position before the move
        double vy;
        bool lands;
        double rest_py;
    };
    // Block in cell (5, 5): y 300 to 360.
    const LandCase cases[] = {
        {GameMode::Cube, false, 246.0, 5.0, true, 246.0},   // feet at its top
        {GameMode::Cube, false, 248.0, 5.0, true, 246.0},   // 2 px below
        {GameMode::Cube, false, 249.0, 5.0, false, 0.0},    // 3 px below
        {GameMode::Cube, true, 360.0, -5.0, true, 360.0},   // head at its bottom
        {GameMode::Cube, true, 358.0, -5.0, true, 360.0},   // 2 px above
        {GameMode::Cube, true, 357.0, -5.0, false, 0.0},    // 3 px above
        {GameMode::Ball, false, 250.0, 5.0, true, 246.0},   // feet 4 px below its top
        {GameMode::Ball, false, 251.0, 5.0, false, 0.0},    // 5 px below, head far from its bottom
        {GameMode::Ball, false, 356.0, -10.0, true, 360.0}, // rising: head 4 px above its bottom
        {GameMode::Ball, false, 355.0, -10.0, false, 0.0},
        {GameMode::Ball, true, 356.0, -5.0, true, 360.0},
        {GameMode::Ball, true, 355.0, -5.0, false, 0.0},
        {GameMode::Ball, true, 250.0, 5.0, true, 246.0},    // flipped, still falling onto its top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << player_mode(c.mode).id << (c.flipped ? " flipped " : " ") << c.py);
        PlaytestSim sim = sim_in(c.mode, {{"block", 5, 5}});
        sim.player.px = 290.0;
        sim.player.py = c.py;
        sim.player.vy = c.vy;
        sim.player.gravity_flipped = c.flipped;
        sim.update();
        EXPECT_EQ(sim.player.dead, !c.lands);
        EXPECT_TRUE(sim.looks.death_particles.empty());
        if (c.lands) {
            EXPECT_EQ(sim.player.py, c.rest_py);
            EXPECT_EQ(sim.player.vy, 0.0);
            if (c.mode == GameMode::Cube) {
                EXPECT_TRUE(sim.player.on_ground);
            }
        }
    }
}

TEST(WaveStep, MovesAtAFixedSlopeAndSlidesOnTheFloor) {
    struct WaveCase {
        bool flipped;
        bool held;
        double vy;
        double angle;
    };
    const WaveCase cases[] = {
        {false, true, -8.32, -45.0},
        {false, false, 8.32, 45.0},
        {true, true, 8.32, 45.0},   // flipped, holding makes it descend
        {true, false, -8.32, -45.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipped << " " << c.held);
        PlaytestSim sim = sim_in(GameMode::Wave);
        sim.player.py = 300.0;
        sim.player.vy = 3.0;
        sim.player.on_ground = true;
        sim.player.jump_used = true;
        sim.player.gravity_flipped = c.flipped;
        sim.jump_held = c.held;
        sim.update();
        EXPECT_EQ(sim.player.vy, c.vy);
        EXPECT_EQ(sim.player.py, 300.0 + c.vy);
        EXPECT_EQ(sim.player.angle, c.angle);
        EXPECT_FALSE(sim.player.on_ground);
        EXPECT_FALSE(sim.player.jump_used);
    }

    PlaytestSim sim = sim_in(GameMode::Wave);
    sim.player.py = 540.0;
    sim.update();
    EXPECT_EQ(sim.player.py, 546.0);
    EXPECT_EQ(sim.player.vy, 0.0);
    EXPECT_EQ(sim.player.angle, 45.0);
    sim.jump_held = true;
    sim.update();
    EXPECT_EQ(sim.player.py, 546.0 - 8.32);
    EXPECT_EQ(sim.player.angle, -45.0);
}

TEST(WaveStep, DiesOnBlocksAndAboveTheCeiling) {
    struct DeathCase {
        const char* name;
        double px;
        double py;
        bool held;
        bool burst;
    };
    // Block in cell (8, 6): x 480 to 540, y 360 to 420.
    const DeathCase cases[] = {
        {"runs into its side", 420.0, 370.0, false, true},
        {"comes down onto it", 430.0, 300.0, false, false},
        {"climbs into it", 430.0, 421.0, true, false},
        {"climbs above the ceiling's bottom", 0.0, -1075.0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaytestSim sim = sim_in(GameMode::Wave, {{"block", 8, 6}});
        sim.player.px = c.px;
        sim.player.py = c.py;
        sim.jump_held = c.held;
        sim.update();
        EXPECT_TRUE(sim.player.dead);
        EXPECT_EQ(sim.looks.death_particles.size(), c.burst ? 12u : 0u);
        // The frame of the death still adds its point to the trail.
        EXPECT_EQ(sim.looks.trail.size(), 1u);
    }
}

TEST(WaveStep, TrailKeepsTheLatestTwentyPoints) {
    PlaytestSim sim(level_of({{"waveportal", 2, 9}, far_marker()}));
    std::vector<TrailPoint> points;
    for (int f = 1; f <= 30; ++f) {
        sim.update();
        points.push_back({sim.player.px, sim.player.py});
        EXPECT_EQ(sim.looks.trail.size(), static_cast<std::size_t>(std::min(f, 20)));
    }
    EXPECT_EQ(sim.looks.trail.front().x, points[10].x);
    EXPECT_EQ(sim.looks.trail.front().y, points[10].y);
    EXPECT_EQ(sim.looks.trail.back().x, points[29].x);
}

TEST(Portals, SwitchModesAndGravity) {
    struct PortalCase {
        std::vector<const char*> ids;  // all in cell (2, 9), in list order
        bool flipped_before;
        GameMode mode;
        bool flipped_after;
    };
    const PortalCase cases[] = {
        {{"shipportal"}, true, GameMode::Ship, true},
        {{"cubeportal"}, true, GameMode::Cube, false},
        {{"ballportal"}, true, GameMode::Ball, false},
        {{"waveportal"}, true, GameMode::Wave, false},
        {{"shipportal", "ballportal"}, false, GameMode::Ball, false},
        {{"ballportal", "shipportal"}, false, GameMode::Ship, false},
    };
    for (const auto& c : cases) {
        LevelData level = level_of({far_marker()});
        for (const char* id : c.ids) level.editable_objects().push_back({{"id", id}, {"gx", 2}, {"gy", 9}});
        PlaytestSim sim(level);
        sim.player.gravity_flipped = c.flipped_before;
        sim.player.on_ground = true;
        sim.update();
        EXPECT_EQ(sim.player.gamemode, c.mode);
        EXPECT_EQ(sim.player.gravity_flipped, c.flipped_after);
        EXPECT_EQ(sim.player.portal_used.size(), c.ids.size());
    }
}

TEST(Portals, WavePortalPutsThePlayerAt384WhereverItStands) {
    // A portal in column 5 on the floor, reached in the 14th frame.
    PlaytestSim sim(level_of({{"waveportal", 5, 9}, far_marker()}));
    sim.player.vy = 7.0;
    run_frames(sim, 13);
    EXPECT_EQ(sim.player.gamemode, GameMode::Cube);
    sim.update();
    EXPECT_EQ(sim.player.gamemode, GameMode::Wave);
    EXPECT_EQ(sim.player.py, 384.0 + PLAYER_SPEED * 0.8);
}

TEST(Portals, CeilingFollowsTheMode) {
    struct CeilCase {
        GameMode mode;
        bool flipped;
        int top;
    };
    const CeilCase cases[] = {
        {GameMode::Cube, false, -1200}, {GameMode::Cube, true, -1200}, {GameMode::Ball, false, -1200},
        {GameMode::Ball, true, 0},      {GameMode::Wave, false, -1200}, {GameMode::Ship, false, -130},
    };
    for (const auto& c : cases) {
        PlaytestSim sim = sim_in(c.mode);
        sim.player.gravity_flipped = c.flipped;
        sim.player.ship_ceil_y = c.mode == GameMode::Ship ? std::nullopt : std::optional<double>(50.0);
        sim.player.py = 300.0;
        sim.update();
        EXPECT_EQ(sim.ceil_rect().y, c.top);
        EXPECT_EQ(sim.ceil_rect().h, 120);
        EXPECT_EQ(sim.player.ship_ceil_y.has_value(), c.mode == GameMode::Ship);
    }
}

}  // namespace
