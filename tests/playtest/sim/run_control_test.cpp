/*
 * Plays short runs and checks what carries over between frames: the wait after a death and the
 * restart that ends it, the animation after completion, and the effects of presses, orbs and
 * portals. A press acts on an orb at once, outside update(), while jumps, ball swaps and portals
 * take effect in an update. A restart puts the player back at the start and empties the sets of
 * used orbs and portals, but the jump control keeps its state. Frame counts such as 18 and 24
 * follow from the start at x 120 and a speed of 10.4 px a frame.
 */
#include <gtest/gtest.h>

#include "sim_support.hpp"

namespace {

TEST(RunControl, DeathWaitsSixtyFramesThenRestarts) {
    PlaytestSim sim(level_of({{"block", 6, 9}, {"ballportal", 3, 3}, far_marker()}));
    // After 18 frames the cube is at 120 + 18 * 10.4 = 307.2, and its 54 px box reaches 361, past
    // the block's side at 360. One frame earlier it reached only 350.
    run_frames(sim, 18);
    ASSERT_TRUE(sim.player.dead);
    const double px = sim.player.px;
    const double cam = sim.cam_x;
    sim.jump_held = true;
    for (int after = 1; after <= 59; ++after) {
        EXPECT_EQ(sim.update(), FrameOutcome::Continue) << after;
        EXPECT_TRUE(sim.player.dead);
        EXPECT_EQ(sim.player.dead_timer, 60 - after);
        EXPECT_EQ(sim.player.px, px);
        EXPECT_EQ(sim.cam_x, cam);
        // The burst lives 30 frames.
        EXPECT_EQ(sim.looks.death_particles.size(), after < 30 ? 12u : 0u);
    }
    EXPECT_EQ(sim.update(), FrameOutcome::Restarted);
    EXPECT_FALSE(sim.player.dead);
    EXPECT_EQ(sim.player.px, 120.0);
    EXPECT_EQ(sim.player.py, 546.0);
    EXPECT_EQ(sim.player.gamemode, GameMode::Cube);
    EXPECT_FALSE(sim.player.on_ground);
    EXPECT_TRUE(sim.looks.death_particles.empty());
    EXPECT_EQ(sim.cam_x, 0.0);
    EXPECT_TRUE(sim.jump_held);  // survives the restart
}

TEST(RunControl, ParticlesMoveEveryDeadFrame) {
    PlaytestSim sim(level_of({{"block", 6, 9}, far_marker()}));
    run_frames(sim, 18);
    const auto start = sim.looks.death_particles;
    sim.update();
    sim.update();
    for (std::size_t i = 0; i < start.size(); ++i) {
        // The velocity is added twice rather than doubled, to round exactly as the two updates do.
        // The life falls from 30 to 28.
        EXPECT_EQ(sim.looks.death_particles[i].x, start[i].x + start[i].vx + start[i].vx);
        EXPECT_EQ(sim.looks.death_particles[i].y, start[i].y + start[i].vy + start[i].vy);
        EXPECT_EQ(sim.looks.death_particles[i].life, 28);
    }
}

TEST(RunControl, HeldControlJumpsInTheSecondStepAfterARestart) {
    PlaytestSim sim(level_of({{"block", 6, 9}, far_marker()}));
    run_frames(sim, 18);
    sim.press();  // during the death wait: kept, but used by nothing
    EXPECT_TRUE(sim.jump_pressed);
    run_frames(sim, 60);
    EXPECT_TRUE(sim.jump_pressed);
    // The jump is tested while the cube is still off the ground, so this step only lands and drops
    // the kept press. The jump in the next step comes from the control, which was never released.
    sim.update();  // lands: the reset left the cube off the ground
    EXPECT_FALSE(sim.jump_pressed);
    EXPECT_EQ(sim.player.vy, 0.0);
    EXPECT_TRUE(sim.player.on_ground);
    sim.update();
    EXPECT_DOUBLE_EQ(sim.player.vy, -13.9);
}

TEST(RunControl, CompletionAnimatesNinetyFramesThenFinishes) {
    PlaytestSim sim(level_of({}));
    // The box passes the wall at 420 in frame 24: x is 369.6 and its right edge 423, against 413
    // the frame before.
    run_frames(sim, 24);
    ASSERT_TRUE(sim.player.completed);
    const double cam = sim.cam_x;
    double px = sim.player.px;
    double py = sim.player.py;
    double angle = sim.player.angle;
    for (int after = 1; after <= 90; ++after) {
        FrameOutcome out = sim.update();
        // The expected values are built up frame by frame in the same order as the animation,
        // because the comparisons are exact and a closed formula could round differently.
        px += 15;
        py += (420 - px) * 0.05;
        angle += 30;
        EXPECT_EQ(sim.player.px, px);
        EXPECT_EQ(sim.player.py, py);
        EXPECT_EQ(sim.player.angle, angle);
        EXPECT_EQ(sim.player.completed_timer, 90 - after);
        EXPECT_EQ(sim.cam_x, cam);
        EXPECT_EQ(out, after < 90 ? FrameOutcome::Continue : FrameOutcome::Finished);
    }
    EXPECT_EQ(sim.player.angle, 0.0 + 90 * 30);  // not reduced
}

TEST(RunControl, TapSwapsAGroundedBallButDoesNotJumpAGroundedCube) {
    PlaytestSim cube(level_of({far_marker()}));
    // The cube starts off the ground; this first step lands it, so that the missing jump below is
    // due to the tap alone.
    cube.update();
    cube.press();
    cube.release();
    cube.update();
    EXPECT_EQ(cube.player.vy, 0.0);
    EXPECT_TRUE(cube.player.on_ground);

    PlaytestSim ball(level_of({{"ballportal", 2, 9}, far_marker()}));
    ball.update();
    ball.press();
    ball.release();
    ball.update();
    EXPECT_TRUE(ball.player.gravity_flipped);
}

struct OrbCase {
    const char* id;
    bool flipped;
    bool flipped_after;
    double vy_after;  // the start vy is 3.0
};

TEST(Orbs, EachKindActsAtThePress) {
    // A flipped player gets the opposite sign. The gravityorb only swaps gravity and keeps the
    // velocity of 3.0, while gravityorb1 swaps first and then jumps by the new gravity: from
    // normal to flipped gives +15.
    const OrbCase cases[] = {
        {"yelloworb", false, false, -15.0}, {"yelloworb", true, true, 15.0},
        {"pinkorb", false, false, -11.5},   {"pinkorb", true, true, 11.5},
        {"gravityorb", false, true, 3.0},   {"gravityorb", true, false, 3.0},
        {"gravityorb1", false, true, 15.0}, {"gravityorb1", true, false, -15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.flipped);
        // The orb's cell overlaps the start box grown by 10 px.
        PlaytestSim sim(level_of({{c.id, 2, 9}, far_marker()}));
        sim.player.gravity_flipped = c.flipped;
        sim.player.on_ground = true;
        sim.player.vy = 3.0;
        sim.press();
        EXPECT_EQ(sim.player.gravity_flipped, c.flipped_after);
        EXPECT_EQ(sim.player.vy, c.vy_after);
        EXPECT_FALSE(sim.player.on_ground);
        // The set holds places in the world's orb list, not ids; this orb is the only one, at
        // place 0.
        EXPECT_EQ(sim.player.orb_used, std::set<int>{0});
    }
}

TEST(Orbs, ReachIsTheBoxGrownByTen) {
    struct ReachCase {
        double px;
        double py;
        bool reaches;
    };
    // Orb in cell (5, 5): x 300 to 360, y 300 to 360; reach is trunc(px) - 5 .. + 59.
    const ReachCase cases[] = {
        {241.0, 300.0, false}, {241.9, 300.0, false}, {242.0, 300.0, true},
        {364.0, 300.0, true},  {365.0, 300.0, false}, {300.0, 241.0, false},
        {300.0, 242.0, true},  {300.0, 364.9, true},  {300.0, 365.0, false},
    };
    // Positions are truncated first and touching edges do not count: 241.9 becomes 241 and reaches
    // to 300, just short of the orb, while 242 reaches to 301. On the far side 364 - 5 = 359 is
    // still inside and 360 is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        PlaytestSim sim(level_of({{"yelloworb", 5, 5}, far_marker()}));
        sim.player.px = c.px;
        sim.player.py = c.py;
        sim.press();
        EXPECT_EQ(sim.player.orb_used.size(), c.reaches ? 1u : 0u);
    }
}

TEST(Orbs, OnePressUsesOneOrbAndEachOrbWorksOncePerAttempt) {
    PlaytestSim sim(level_of({{"pinkorb", 2, 9}, {"yelloworb", 1, 9}, {"block", 6, 9}, far_marker()}));
    // Reach at the start runs from x 115 to 179 and so meets both orbs. List order decides, not
    // distance: the pink one at place 0 goes first, and the second press passes over it as used.
    sim.press();
    EXPECT_EQ(sim.player.vy, ORB_VEL_PINK);
    EXPECT_EQ(sim.player.orb_used, std::set<int>{0});
    sim.press();
    EXPECT_EQ(sim.player.vy, ORB_VEL_Y);
    EXPECT_EQ(sim.player.orb_used, (std::set<int>{0, 1}));
    // Cleared so that a third orb effect would show up as a changed velocity.
    sim.player.vy = 0.0;
    sim.press();
    EXPECT_EQ(sim.player.vy, 0.0);

    // Dead, presses do nothing; after the restart both work again.
    sim.release();
    while (!sim.player.dead) sim.update();
    sim.press();
    EXPECT_EQ(sim.player.orb_used.size(), 2u);
    while (sim.player.dead) sim.update();
    EXPECT_TRUE(sim.player.orb_used.empty());
    sim.press();
    EXPECT_EQ(sim.player.orb_used, std::set<int>{0});
}

TEST(Portals, WorkOncePerAttempt) {
    PlaytestSim sim(level_of({{"shipportal", 2, 9}, {"block", 12, 9}, far_marker()}));
    sim.update();
    EXPECT_EQ(sim.player.gamemode, GameMode::Ship);
    // Set back by hand while the box, now at x 140.8 at most, still overlaps the portal. Only the
    // record of used portals keeps it from acting again.
    sim.player.gamemode = GameMode::Cube;
    sim.update();
    EXPECT_EQ(sim.player.gamemode, GameMode::Cube);
    while (!sim.player.dead) sim.update();
    while (sim.player.dead) sim.update();
    EXPECT_TRUE(sim.player.portal_used.empty());
    sim.update();
    EXPECT_EQ(sim.player.gamemode, GameMode::Ship);
}

// A document no editor would write must never crash a run: shapes at the
// edges of the grid, a wall millions of pixels away, a long run past the
// floor's end.
TEST(RunControl, FarObjectsRunWithoutOverflow) {
    PlaytestSim sim(level_of({{"block", 1000000, 1000000}, {"spike", -1000000, -1000000}}));
    EXPECT_EQ(sim.world().end_wall_x, 60000420);
    sim.player.px = 899000.0;  // near the floor's right end
    for (int f = 0; f < 5000; ++f) sim.update();
    EXPECT_FALSE(sim.player.dead);
    // The floor ends at x 899999, which the player passes after about 97 frames. That leaves some
    // 4900 frames of falling, so the bound of 20 px over 4000 frames has room to spare.
    EXPECT_GT(sim.player.py, 546.0 + 20.0 * 4000);  // fell off the end of the floor
}

TEST(RunControl, TruncationTowardZeroAtNegativePositions) {
    PlaytestSim sim(level_of({}));
    sim.player.px = -0.5;
    sim.player.py = -0.5;
    // Rounding down would give -1 here and -2 for -1.5 below. The kill box is the same box drawn
    // in by 15 px on each side: 54 - 30 = 24.
    EXPECT_EQ(sim.player_rect(), (Rect{0, 0, 54, 54}));
    EXPECT_EQ(sim.kill_box(), (Rect{15, 15, 24, 24}));
    sim.player.px = -1.5;
    EXPECT_EQ(sim.player_rect().x, -1);
}

}  // namespace
