#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim_support.hpp"

namespace {

enum class Outcome { Completed, DeathWithBurst, DeathWithoutBurst, Alive };

struct RunCase {
    std::string name;
    std::vector<Obj> objects;
    bool held;
    Outcome outcome;
    int frame;  // the frame (from 1) of the outcome; for Alive, frames run
};

LevelData level_from(const std::vector<Obj>& objects) {
    LevelData level = level_of({});
    for (const Obj& o : objects) level.editable_objects().push_back(o.id, o.gx, o.gy);
    return level;
}

// A cube running from the start along the floor, with the control held or not.
TEST(CubeStep, RunsAlongTheFloorIntoWallsBlocksAndSpikes) {
    const RunCase cases[] = {
        // trunc(120 + 24 * 10.4) + 54 = 423 > 420
        {"empty level reaches its wall", {}, false, Outcome::Completed, 24},
        // 307 + 54 = 361 > 360
        {"block in column 6", {{"block", 6, 9}, far_marker()}, false, Outcome::DeathWithBurst, 18},
        // trunc(120 + 22 * 10.4) + 15 + 24 = 387 > 382, the spike's left edge
        {"spike in column 6", {{"spike", 6, 9}, far_marker()}, false, Outcome::DeathWithoutBurst, 22},
        {"short spike in column 6", {{"shortspike", 6, 9}, far_marker()}, false, Outcome::DeathWithoutBurst, 22},
        {"held jump clears one block", {{"block", 6, 9}, far_marker()}, true, Outcome::Alive, 60},
        {"held jump does not clear two stacked",
         {{"block", 6, 9}, {"block", 6, 8}, far_marker()},
         true,
         Outcome::DeathWithBurst,
         18},
        {"a block in the ceiling row does nothing", {{"block", 6, 7}, far_marker()}, false, Outcome::Alive, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaytestSim sim(level_from(c.objects));
        sim.jump_held = c.held;
        int frame = 0;
        for (int f = 1; f <= 200; ++f) {
            sim.update();
            if (sim.player.dead || sim.player.completed) {
                frame = f;
                break;
            }
        }
        switch (c.outcome) {
        case Outcome::Completed:
            EXPECT_EQ(frame, c.frame);
            EXPECT_TRUE(sim.player.completed);
            EXPECT_EQ(sim.player.completed_timer, COMPLETED_WAIT);
            break;
        case Outcome::DeathWithBurst:
        case Outcome::DeathWithoutBurst:
            EXPECT_EQ(frame, c.frame);
            EXPECT_TRUE(sim.player.dead);
            EXPECT_EQ(sim.player.dead_timer, DEAD_WAIT);
            EXPECT_EQ(sim.looks.death_particles.size(), c.outcome == Outcome::DeathWithBurst ? 12u : 0u);
            break;
        case Outcome::Alive:
            EXPECT_TRUE(frame == 0 || frame > c.frame);
            break;
        }
    }
}

TEST(CubeStep, HeldJumpPeaksAtItsThirteenthStepAndLandsInItsTwentySeventh) {
    PlaytestSim sim(level_of({far_marker()}));
    sim.jump_held = true;
    // The first step only lands the cube on the floor: a reset leaves it off
    // the ground, so it falls 1.1 px and is put back.
    sim.update();
    EXPECT_EQ(sim.player.py, 546.0);
    EXPECT_TRUE(sim.player.on_ground);
    const double jump_px = sim.player.px;

    std::vector<double> py, vy;
    for (int step = 1; step <= 27; ++step) {
        sim.update();
        py.push_back(sim.player.py);
        vy.push_back(sim.player.vy);
    }
    EXPECT_DOUBLE_EQ(vy[0], -13.9);
    EXPECT_DOUBLE_EQ(py[12], 451.1);  // 94.9 above the floor
    for (int i = 0; i < 27; ++i) {
        if (i == 12) continue;
        EXPECT_GT(py[i], py[12]) << "step " << i + 1;
    }
    EXPECT_LT(py[25], 546.0);
    EXPECT_EQ(py[26], 546.0);
    EXPECT_EQ(vy[26], 0.0);
    EXPECT_TRUE(sim.player.on_ground);
    EXPECT_NEAR(sim.player.px - jump_px, 280.8, 1e-9);

    // Held, it jumps again at once: jump_used was cleared in the air.
    sim.update();
    EXPECT_DOUBLE_EQ(sim.player.vy, -13.9);
}

TEST(CubeStep, PadsLaunchOnlyACubeThatReachesThemWithoutLanding) {
    // Running along the floor onto a pad lying on it: the feet are 16 px
    // below the pad's top, so no launch.
    {
        PlaytestSim sim(level_of({{"yellowpad", 5, 9}, far_marker()}));
        for (int f = 1; f <= 30; ++f) {
            sim.update();
            EXPECT_EQ(sim.player.py, 546.0) << "frame " << f;
        }
    }
    struct PadCase {
        const char* id;
        bool flipped;
        double start_py;
        int launch_frame;
        double py;
        double vy;
    };
    const PadCase cases[] = {
        {"yellowpad", false, 280.0, 4, 344 - 54, -17.5},
        {"pinkpad", false, 280.0, 4, 341 - 54, -13.0},
        {"yellowpad", true, 380.0, 6, 360, 17.5},
        {"pinkpad", true, 380.0, 6, 360, 13.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.flipped ? " flipped" : ""));
        // A pad floating in cell (4, 5) with nothing under it.
        PlaytestSim sim(level_of({{c.id, 4, 5}, far_marker()}));
        sim.player.px = 230.0;
        sim.player.py = c.start_py;
        sim.player.gravity_flipped = c.flipped;
        run_frames(sim, c.launch_frame - 1);
        EXPECT_NE(sim.player.vy, c.vy);
        sim.update();
        EXPECT_EQ(sim.player.py, c.py);
        EXPECT_EQ(sim.player.vy, c.vy);
        EXPECT_FALSE(sim.player.on_ground);
        EXPECT_FALSE(sim.player.jump_used);
    }
}

TEST(CubeStep, FirstPadInListOrderWins) {
    // Two overlapping pads in the same cell: the pink one comes first.
    PlaytestSim sim(level_of({{"pinkpad", 4, 5}, {"yellowpad", 4, 5}, far_marker()}));
    sim.player.px = 230.0;
    sim.player.py = 280.0;
    run_frames(sim, 4);
    EXPECT_EQ(sim.player.vy, PAD_VEL_PINK);
    EXPECT_EQ(sim.player.py, 341.0 - 54);
}

TEST(CubeStep, WalksOffARowOfBlocksOneStepAfterTheProbeMisses) {
    // Blocks in row 8, columns 2 to 4: x 120 to 300.
    PlaytestSim sim(level_of({{"block", 2, 8}, {"block", 3, 8}, {"block", 4, 8}, far_marker()}));
    sim.player.py = 426.0;
    sim.player.on_ground = true;
    run_frames(sim, 16);  // trunc(px) + 4 = 295 < 300: still on the blocks
    EXPECT_TRUE(sim.player.on_ground);
    EXPECT_EQ(sim.player.py, 426.0);
    sim.update();  // px 296.8: the probe starts at 300 and misses
    EXPECT_FALSE(sim.player.on_ground);
    EXPECT_EQ(sim.player.py, 426.0);
    EXPECT_EQ(sim.player.vy, 0.0);
    sim.update();
    EXPECT_DOUBLE_EQ(sim.player.vy, 1.1);
    EXPECT_DOUBLE_EQ(sim.player.py, 427.1);
}

TEST(CubeStep, FloorAndCeilingKillFromTheWrongSide) {
    // A gravity orb used while falling toward the floor flips gravity but
    // keeps vy: the cube still reaches the floor and dies there.
    PlaytestSim sim(level_of({{"gravityorb", 4, 8}, far_marker()}));
    sim.player.px = 240.0;
    sim.player.py = 540.0;
    sim.player.vy = 15.0;
    sim.press();
    EXPECT_TRUE(sim.player.gravity_flipped);
    EXPECT_EQ(sim.player.vy, 15.0);
    sim.update();
    EXPECT_TRUE(sim.player.dead);
    EXPECT_TRUE(sim.looks.death_particles.empty());
    EXPECT_DOUBLE_EQ(sim.player.py, 553.9);

    // Normal gravity and a cube flying up into the ceiling: it dies.
    PlaytestSim up(level_of({far_marker()}));
    up.player.py = -1070.0;
    up.player.vy = -15.0;
    up.update();
    EXPECT_TRUE(up.player.dead);

    // Flipped, the ceiling holds it: its top edge stops at the bottom, -1080.
    PlaytestSim held(level_of({far_marker()}));
    held.player.gravity_flipped = true;
    held.player.py = -1070.0;
    held.player.vy = -15.0;
    held.update();
    EXPECT_FALSE(held.player.dead);
    EXPECT_EQ(held.player.py, -1080.0);
    EXPECT_TRUE(held.player.on_ground);
}

TEST(CubeStep, AngleEasesToTheNearestQuarterTurnOnTheGround) {
    struct AngleCase {
        double before;
        double after;
    };
    const AngleCase cases[] = {
        {45.0, 31.5},    // halves go to the even multiple: 0
        {135.0, 148.5},  // 180
        {225.0, 211.5},  // 180
        {315.0, 328.5},  // 360
        {0.4, 0.0},      // within half a degree: exactly the multiple
        {359.7, 360.0},  // not reduced
        {90.0, 90.0},
        {-36.0, -25.2},  // a ship's tilt carried into the cube
        {-0.3, 0.0},     // snapped to a whole multiple: no -0.0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        PlaytestSim sim(level_of({far_marker()}));
        sim.player.on_ground = true;
        sim.player.angle = c.before;
        sim.update();
        EXPECT_TRUE(sim.player.on_ground);
        EXPECT_DOUBLE_EQ(sim.player.angle, c.after);
        EXPECT_FALSE(c.after == 0.0 && std::signbit(sim.player.angle));
    }
}

TEST(CubeStep, AirborneAngleTurnsWithTheRemainderInZeroTo360) {
    struct AngleCase {
        bool flipped;
        double before;
        double after;
    };
    const AngleCase cases[] = {
        {false, 0.0, 7.0}, {false, 355.0, 2.0}, {false, 353.0, 0.0},
        {true, 0.0, 353.0}, {true, 3.0, 356.0}, {true, 7.0, 0.0},
        {true, -36.0, 317.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipped << " " << c.before);
        PlaytestSim sim(level_of({far_marker()}));
        sim.player.py = 300.0;
        sim.player.gravity_flipped = c.flipped;
        sim.player.angle = c.before;
        sim.update();
        EXPECT_FALSE(sim.player.on_ground);
        EXPECT_EQ(sim.player.angle, c.after);
        EXPECT_FALSE(std::signbit(sim.player.angle));
    }
}

TEST(CubeStep, FallsAtMostTwentyPixelsAStep) {
    PlaytestSim sim(level_of({far_marker()}));
    sim.player.py = 0.0;
    sim.player.vy = 19.5;
    sim.update();
    EXPECT_EQ(sim.player.vy, 20.0);
    EXPECT_EQ(sim.player.py, 20.0);
    sim.player.gravity_flipped = true;
    sim.player.vy = -19.5;
    sim.update();
    EXPECT_EQ(sim.player.vy, -20.0);
    EXPECT_EQ(sim.player.py, 0.0);
}

TEST(CubeStep, DeathStopsTheCameraAndBurstsFromTheBoxCentre) {
    PlaytestSim sim(level_of({{"block", 6, 9}, far_marker()}));
    run_frames(sim, 17);
    const double cam = sim.cam_x;
    sim.update();
    ASSERT_TRUE(sim.player.dead);
    EXPECT_EQ(sim.cam_x, cam);
    EXPECT_DOUBLE_EQ(sim.player.px, 307.2);
    ASSERT_EQ(sim.looks.death_particles.size(), 12u);
    const double speeds[] = {3, 5, 7};
    for (int i = 0; i < 12; ++i) {
        const DeathParticle& d = sim.looks.death_particles[i];
        EXPECT_EQ(d.x, sim.player.px + 27);
        EXPECT_EQ(d.y, sim.player.py + 27);
        EXPECT_EQ(d.life, 30);
        EXPECT_NEAR(std::hypot(d.vx, d.vy), speeds[i % 3], 1e-12);
    }
    // Particle 0 flies right, 3 straight down, 9 straight up.
    EXPECT_EQ(sim.looks.death_particles[0].vx, 3.0);
    EXPECT_NEAR(sim.looks.death_particles[3].vy, 3.0, 1e-12);
    EXPECT_NEAR(sim.looks.death_particles[9].vy, -3.0, 1e-12);
}

TEST(CubeStep, CameraFirstFallsThenTrailsThePlayer) {
    PlaytestSim sim(level_of({far_marker()}));
    std::vector<double> cam;
    for (int f = 1; f <= 300; ++f) {
        sim.update();
        cam.push_back(sim.cam_x);
    }
    EXPECT_NEAR(cam[9], -155.4, 0.05);
    for (int i = 0; i < 30; ++i) {
        if (i == 9) continue;
        EXPECT_GT(cam[i], cam[9]);
    }
    EXPECT_LE(cam[29], 0.0);
    EXPECT_GT(cam[30], 0.0);
    EXPECT_NEAR(sim.player.px - 384 - sim.cam_x, 10.4 * 0.85 / 0.15, 1e-6);
}

}  // namespace
