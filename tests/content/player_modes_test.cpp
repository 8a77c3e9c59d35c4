#include <algorithm>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

#include "content/catalogue.hpp"
#include "content/player_modes.hpp"

namespace {

// Every mode has its row, in GameMode's order, and everything a screen reads
// of it: a distinct id and label, icons with distinct ids among which its
// default, a picture size, and a portal that switches to it.
TEST(PlayerModes, EveryModeHasACompleteRowInItsPlace) {
    std::set<std::string_view> ids, labels, icon_ids;
    for (std::size_t i = 0; i < MODE_COUNT; ++i) {
        const PlayerMode& mode = PLAYER_MODES[i];
        SCOPED_TRACE(mode.id);
        EXPECT_EQ(mode_index(mode.mode), i);
        EXPECT_EQ(&player_mode(mode.mode), &mode);
        EXPECT_FALSE(mode.id.empty());
        EXPECT_FALSE(mode.label.empty());
        EXPECT_TRUE(ids.insert(mode.id).second);
        EXPECT_TRUE(labels.insert(mode.label).second);
        ASSERT_FALSE(mode.icons.empty());
        for (const IconEntry& icon : mode.icons) {
            EXPECT_TRUE(icon_ids.insert(icon.id).second) << icon.id;
            EXPECT_FALSE(icon.file.empty()) << icon.id;
        }
        EXPECT_TRUE(std::any_of(mode.icons.begin(), mode.icons.end(),
                                [&](const IconEntry& icon) { return icon.id == mode.default_icon; }));
        EXPECT_GT(mode.picture_w, 0.0);
        EXPECT_GT(mode.picture_h, 0.0);
        EXPECT_GE(mode.solver_py_step, 0.0);
        EXPECT_GE(mode.solver_vy_step, 0.0);
        EXPECT_TRUE(std::any_of(PALETTE.begin(), PALETTE.end(), [&](const PaletteItem& item) {
            const KindInfo& kind = kind_info(item.kind);
            return kind.role == ObjectRole::Portal && kind.mode == mode.mode;
        }));
    }
    // An id is never part of another, so that a caption spells each alone.
    for (std::string_view a : ids) {
        for (std::string_view b : ids) {
            if (a == b) continue;
            EXPECT_EQ(a.find(b), std::string_view::npos) << a << " " << b;
        }
    }
}

}  // namespace
