// The estimate of attempts from the presses' windows with the later presses
// free: narrower windows, or a wider timing spread, take more attempts.
#include <vector>

#include <gtest/gtest.h>

#include "playtest/solver/timing_windows.hpp"

namespace {

std::vector<PressWindow> of_widths(const std::vector<long long>& widths) {
    std::vector<PressWindow> windows;
    long long frame = 100;
    for (long long w : widths) {
        PressWindow p;
        p.free_earliest = frame;
        p.free_latest = frame + w - 1;
        windows.push_back(p);
        frame += 100;
    }
    return windows;
}

TEST(AttemptsEstimate, GrowsAsWindowsShrink) {
    // Each level harder than the one before it.
    const std::vector<std::vector<long long>> levels = {
        {8, 20, 30}, {8, 8, 8}, {4, 20}, {2, 30}, {1, 30, 30}, {1, 1},
    };
    // No press, or only wide ones: one attempt.
    EXPECT_EQ(attempts_estimate({}, DEFAULT_TIMING_SPREAD), 1.0);
    EXPECT_NEAR(attempts_estimate(of_widths({40, 40}), DEFAULT_TIMING_SPREAD), 1.0, 1e-9);
    double before = 1.0;
    for (const auto& widths : levels) {
        const double attempts = attempts_estimate(of_widths(widths), DEFAULT_TIMING_SPREAD);
        EXPECT_GE(attempts, 1.0);
        EXPECT_GT(attempts, before) << testing::PrintToString(widths);
        before = attempts;
    }
    // A 1-frame press at a spread of 2 frames lands inside one time in five.
    EXPECT_NEAR(attempts_estimate(of_widths({1}), 2.0), 1.0 / 0.1974, 0.01);
}

TEST(AttemptsEstimate, GrowsWithTheSpread) {
    const std::vector<PressWindow> windows = of_widths({3, 8});
    EXPECT_LT(attempts_estimate(windows, 1.0), attempts_estimate(windows, 2.0));
    EXPECT_LT(attempts_estimate(windows, 2.0), attempts_estimate(windows, 4.0));
}

}  // namespace
