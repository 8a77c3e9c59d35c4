/*
 * Pins down the static layout functions of the menu screens: where buttons, panels and cards lie,
 * which card a point hits and how the logo swings. No program is started, as the functions need
 * only numbers. Tests that click at fixed points rely on the same places, such as (1222, 58), the
 * middle of the new-level button.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "media/rect.hpp"
#include "menus/editor_menu.hpp"
#include "menus/level_options.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"

namespace {

struct RectCase {
    const char* what;
    Rect actual;
    Rect expected;
};

TEST(MenuLayout, ButtonsAndPanelsLieWhereTheScreensPutThem) {
    // The paired buttons lie evenly about x 640, the middle of the options panel: one ends at 614
    // and the other starts at 666, each 26 pixels away.
    const std::vector<RectCase> cases = {
        {"editor button", MainMenu::make_rect(), {486, 356, 128, 128}},
        {"icon-editor button", MainMenu::icon_rect(), {666, 356, 128, 128}},
        {"settings button", MainMenu::settings_rect(), {1198, 18, 64, 64}},
        {"create button", EditorMenu::create_rect(), {486, 296, 128, 128}},
        {"map packs button", EditorMenu::mappacks_rect(), {666, 296, 128, 128}},
        {"new-level button", LevelList::new_rect(), {1194, 30, 56, 56}},
        {"options panel", LevelOptions::panel_rect(), {340, 160, 600, 400}},
        {"name box", LevelOptions::name_box_rect(), {370, 240, 540, 52}},
        {"edit button", LevelOptions::editor_btn_rect(), {486, 376, 128, 128}},
        {"delete button", LevelOptions::delete_btn_rect(), {666, 376, 128, 128}},
    };
    for (const RectCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

struct CardCase {
    int i, scroll;
    Rect expected;
};

TEST(MenuLayout, CardsFollowEachOtherAndMoveUpWithTheScroll) {
    // Cards are 90 high with gaps of 14, so card i starts at 160 + 104 * i - scroll; card 2 at
    // scroll 60 gives 160 + 208 - 60 = 308.
    for (const CardCase& c : {CardCase{0, 0, {290, 160, 700, 90}}, CardCase{1, 0, {290, 264, 700, 90}},
                              CardCase{2, 0, {290, 368, 700, 90}}, CardCase{0, 60, {290, 100, 700, 90}},
                              CardCase{2, 60, {290, 308, 700, 90}}, CardCase{0, 120, {290, 40, 700, 90}}})
        EXPECT_EQ(LevelList::card_rect(c.i, c.scroll), c.expected) << c.i << " at " << c.scroll;
}

// An expected value of -1 means that no card is hit.
struct HitCase {
    Point p;
    int scroll;
    int expected;
};

TEST(MenuLayout, APointHitsTheCardWhoseRectangleHoldsItAndNoneInTheGaps) {
    // Left and top edges belong to a card, right and bottom edges do not: card 0 holds x 290 to
    // 989 and y 160 to 249, so 990 and 250 miss.
    const std::vector<HitCase> cases = {
        {{290, 160}, 0, 0},   {{989, 249}, 0, 0},    {{990, 200}, 0, -1},  {{289, 200}, 0, -1},
        {{500, 250}, 0, -1},  {{500, 263}, 0, -1},   {{500, 264}, 0, 1},   {{500, 459}, 0, -1},
        {{500, 457}, 0, 2},   {{500, 472}, 0, -1},   {{500, 159}, 0, -1},  {{500, 40}, 120, 0},
        {{989, 129}, 120, 0}, {{500, 130}, 120, -1}, {{500, 100}, 60, 0},  {{500, 39}, 120, -1},
        {{1222, 58}, 0, -1},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(LevelList::card_at(c.p, c.scroll, 3), c.expected) << c.p.x << "," << c.p.y << " at " << c.scroll;
    // The last argument is the number of cards. Card 3 would start at y 472, so the same point
    // hits it among four cards and nothing among three.
    EXPECT_EQ(LevelList::card_at({500, 472}, 0, 4), 3);
    EXPECT_EQ(LevelList::card_at({500, 472}, 0, 3), -1);
}

TEST(MenuLayout, TheLogoStartsInTheMiddleAndSwingsSixPixelsEachWay) {
    // The height is 180 + 6 sin(0.03 t) cut to a whole number, which is why the top of the swing
    // reads 185 and not 186.
    EXPECT_EQ(MainMenu::logo_center_y(0), 180);
    EXPECT_EQ(MainMenu::logo_center_y(1), 180);
    EXPECT_EQ(MainMenu::logo_center_y(52), 185);   // 6 sin(1.56) = 5.9997
    EXPECT_EQ(MainMenu::logo_center_y(157), 174);  // 180 + 6 sin(4.71) = 174.0001
    EXPECT_EQ(MainMenu::logo_center_y(105), 179);  // 179.95: the fraction is dropped
    int low = 180, high = 180;
    // One swing takes about 209.4 steps of t, so 420 steps cover two full ones and meet both
    // extremes.
    for (long long t = 0; t < 420; ++t) {
        low = std::min(low, MainMenu::logo_center_y(t));
        high = std::max(high, MainMenu::logo_center_y(t));
    }
    EXPECT_EQ(low, 174);
    EXPECT_EQ(high, 185);
}

}  // namespace
