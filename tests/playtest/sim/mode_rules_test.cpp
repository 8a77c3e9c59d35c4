#include <gtest/gtest.h>

#include "content/player_modes.hpp"
#include "playtest/sim/mode_rules.hpp"

namespace {

// The dispatch holds rules for every mode of the table, each its own.
TEST(ModeRules, EveryModeOfTheTableHasItsOwnRules) {
    for (const PlayerMode& mode : PLAYER_MODES) {
        SCOPED_TRACE(mode.id);
        const ModeRules& rules = mode_rules(mode.mode);
        EXPECT_EQ(rules.mode, mode.mode);
        EXPECT_NE(rules.use_control, nullptr);
        EXPECT_NE(rules.enter, nullptr);
        EXPECT_NE(rules.place_ceiling, nullptr);
        EXPECT_NE(rules.step, nullptr);
    }
}

}  // namespace
