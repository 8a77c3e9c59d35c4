// play_run against a plain frame loop that hands each event to the
// simulation as it comes, on levels with orbs, pads and portals and inputs
// with several controls in a frame.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "playtest/sim/play_run.hpp"
#include "sim_support.hpp"

namespace {

// Every kind of event the play-test maps, and one it ignores.
Event random_event(std::mt19937& rng) {
    switch (rng() % 8) {
    case 0: return Event::key_down(keys::SPACE);
    case 1: return Event::key_up(keys::SPACE);
    case 2: return Event::key_down(keys::UP);
    case 3: return Event::key_up(keys::UP);
    case 4: return Event::mouse_down(0, 0, 1);
    case 5: return Event::mouse_up(0, 0, 1);
    case 6: return Event::key_down(keys::ESCAPE);
    default: return Event::key_down(keys::LEFT);
    }
}

std::vector<ScriptedEvent> random_events(std::mt19937& rng, long long frames) {
    std::vector<ScriptedEvent> events;
    for (long long f = 1; f <= frames; ++f) {
        if (rng() % 4 != 0) continue;
        // Up to three in one frame: a tap, a press again, a release and a press.
        for (unsigned n = 1 + rng() % 3; n > 0; --n) {
            ScriptedEvent e{f, {}};
            e.step.event = random_event(rng);
            events.push_back(e);
        }
    }
    return events;
}

// The plain loop: each event straight to the simulation, then the update.
void plain_frame(PlaytestSim& sim, const std::vector<ScriptedEvent>& events, std::size_t& next, long long f) {
    for (; next < events.size() && events[next].frame == f; ++next) {
        const std::optional<PlayControl> c = play_control(events[next].step.event);
        if (c == PlayControl::Press) sim.press();
        if (c == PlayControl::Release) sim.release();
    }
    sim.update();
}

void expect_alike(const PlaytestSim& a, const PlaytestSim& b) {
    EXPECT_TRUE(a.goes_on_like(b));
    EXPECT_EQ(a.cam_x, b.cam_x);
    EXPECT_EQ(a.looks.trail.size(), b.looks.trail.size());
    EXPECT_EQ(a.looks.death_particles.size(), b.looks.death_particles.size());
}

TEST(PlayRun, PlaysEveryFrameAsAPlainLoopOfEvents) {
    const std::vector<LevelData> levels = {
        level_of({{"yelloworb", 10, 6}, {"pinkorb", 14, 5}, {"gravityorb", 18, 6}, {"yellowpad", 22, 8},
                  {"spike", 30, 8}, {"block", 34, 8}, {"gravityorb1", 40, 5}, far_marker()}),
        level_of({{"shipportal", 6, 7}, {"block", 20, 3}, {"ballportal", 30, 7}, {"block", 40, 8},
                  {"waveportal", 50, 7}, {"spike", 60, 8}, {"cubeportal", 70, 7}, far_marker()}),
    };
    std::mt19937 rng(39);
    int runs = 0;
    for (const LevelData& level : levels) {
        for (int trial = 0; trial < 20; ++trial) {
            SCOPED_TRACE(testing::Message() << "trial " << trial);
            const std::vector<ScriptedEvent> events = random_events(rng, 600);
            PlaytestSim plain(level);
            std::size_t next = 0;
            long long frames = 0;
            PlaytestSim sim(level);
            const PlayedRun played =
                play_run(sim, events, 600, {.after = [&](const PlaytestSim& now, long long f) {
                             plain_frame(plain, events, next, f);
                             frames = f;
                             expect_alike(now, plain);
                             return true;
                         }});
            // The frame it ended in is played by the plain loop too.
            if (played.end != PlayedRun::End::Until) plain_frame(plain, events, next, played.frame);
            expect_alike(sim, plain);
            EXPECT_EQ(played.end == PlayedRun::End::Died, plain.player.dead);
            EXPECT_EQ(played.end == PlayedRun::End::Completed, plain.player.completed);
            EXPECT_EQ(frames + (played.end == PlayedRun::End::Until ? 0 : 1), played.frame);
            ++runs;
        }
    }
    EXPECT_EQ(runs, 40);
}

TEST(PlayRun, AWatchStopsItAndALaterStartSkipsEarlierEvents) {
    const LevelData level = level_of({far_marker()});
    const std::vector<ScriptedEvent> events = {jump_event(2, true), jump_event(3, false), jump_event(20, true)};
    PlaytestSim sim(level);
    const PlayedRun stopped =
        play_run(sim, events, 100, {.before = [](const PlaytestSim&, long long f, const FrameControls&) {
                     return f < 10;
                 }});
    EXPECT_EQ(stopped.end, PlayedRun::End::Stopped);
    EXPECT_EQ(stopped.frame, 9);

    // From frame 20 on, the presses of frames 2 and 3 are not handed over.
    int presses = 0;
    PlaytestSim later(level);
    play_run(later, events, 25, {.before = [&](const PlaytestSim&, long long, const FrameControls& c) {
                 presses += c.presses;
                 return true;
             }},
             20);
    EXPECT_EQ(presses, 1);
}

}  // namespace
