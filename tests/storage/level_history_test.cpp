/*
 * Checks which saved versions are dropped, given only their time stamps and a fixed present time,
 * so the result does not depend on the clock or the disk.
 */
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/level_history.hpp"

namespace {

// 2026-12-16 12:00:00 UTC.
constexpr std::time_t NOON = 1797422400;

// Steps back in whole UTC days and writes the hour straight into the text: day_stamp(29, 9) gives
// 20261117T090000Z.
std::string day_stamp(int days_ago, int hour) {
    std::time_t t = NOON - static_cast<std::time_t>(days_ago) * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d0000Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, hour);
    return text;
}

TEST(VersionsPastKeeping, TheNewestTwentyAndTheNewestOfEachOfThirtyDaysStay) {
    struct Case {
        const char* what;
        std::vector<std::string> stamps;
        std::vector<std::size_t> dropped;
    };
    std::vector<std::string> twenty_today;
    for (int i = 0; i < 20; ++i) twenty_today.push_back(day_stamp(0, 0));

    // Today's twenty fill the newest-twenty allowance, so the six older stamps can stay only as
    // the newest of their day.
    std::vector<std::string> old_then_twenty = {day_stamp(40, 9), day_stamp(29, 9), day_stamp(29, 10),
                                                day_stamp(30, 9), day_stamp(5, 8),  day_stamp(5, 9)};
    old_then_twenty.insert(old_then_twenty.end(), twenty_today.begin(), twenty_today.end());

    std::vector<std::string> twenty_one_today = twenty_today;
    twenty_one_today.push_back(day_stamp(0, 1));

    // The dropped values are positions in stamps. With twenty-one today, position 0 is outside the
    // newest twenty and has newer ones on its day, so it goes.
    const std::vector<Case> cases = {
        {"twenty: all stay", twenty_today, {}},
        {"the oldest of one day goes", twenty_one_today, {0}},
        // 40 and 30 days ago are past the thirty days (today counts as one);
        // of 29 days ago and of 5 days ago the newest stays.
        {"older days", old_then_twenty, {0, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(versions_past_keeping(c.stamps, NOON), c.dropped);
    }
}

}  // namespace
