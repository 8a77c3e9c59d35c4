/*
 * Checks the icon editor's geometry and captions as plain functions, with no program running.
 * Rectangles are gathered into one table of got and wanted values, which expect_icon_rects
 * compares row by row; the other tests walk tables of their own.
 */
#include <vector>

#include <gtest/gtest.h>

#include "menus/icon_editor_layout.hpp"

namespace {

struct IconRectCase {
    const char* what;
    Rect got;
    Rect want;
};

// EXPECT lets the loop go on after a mismatch, so one run reports each wrong rectangle.
void expect_icon_rects(const std::vector<IconRectCase>& cases) {
    for (const IconRectCase& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what << ": got (" << c.got.x << ", " << c.got.y << ", " << c.got.w << ", "
                                 << c.got.h << ")";
    }
}

}  // namespace

TEST(IconEditorLayout, TabsCardsAreaAndPreview) {
    using namespace icon_editor_layout;
    std::vector<IconRectCase> cases;
    for (int i = 0; i < 4; ++i) cases.push_back({"tab", tab_rect(i), {375 + 134 * i, 130, 128, 134}});
    for (int i = 0; i < 10; ++i) {
        int row = i / 5;
        int col = i % 5;
        // Card 7 is row 1, column 2, so at scroll 0 it starts at 222 + 244 = 466 and 282 + 122 =
        // 404; the scroll is taken off y alone.
        cases.push_back({"card at scroll 0", card_rect(i, 0), {222 + 122 * col, 282 + 122 * row, 108, 108}});
        cases.push_back({"card at scroll 100", card_rect(i, 100), {222 + 122 * col, 182 + 122 * row, 108, 108}});
    }
    cases.push_back({"card area", card_area(), {0, 282, 1080, 398}});
    cases.push_back({"preview", preview_rect(), {1086, 130, 184, 560}});
    expect_icon_rects(cases);
}

TEST(IconEditorLayout, ACardIsSkippedOnlyWhenWhollyOutsideTheArea) {
    using namespace icon_editor_layout;
    // Touching an edge still counts as drawn. Card 0 ends at 390 - scroll, so 108 gives 282, the
    // area's top, and 109 gives 281.
    struct Case {
        int index;
        int scroll;
        bool drawn;
    } cases[] = {
        {0, 100, true},    // its bottom 8 pixels show
        {0, 108, true},    // its bottom touches the area's top
        {0, 109, false},
        {5, 0, true},
        {5, -276, true},   // its top lies on the area's bottom, 680
        {5, -277, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(card_in_area(card_rect(c.index, c.scroll)), c.drawn) << "card " << c.index << " at " << c.scroll;
    }
}

TEST(IconEditorLayout, CaptionsNameTheModeInCapitals) {
    using icon_editor_layout::icon_caption;
    // Only the mode words turn to capitals, and a number or second mode word after one is set
    // apart by a space.
    struct Case {
        const char* id;
        const char* caption;
    } cases[] = {
        {"cube11", "CUBE 11"}, {"cube7", "CUBE 7"},     {"ship1", "SHIP 1"},   {"ball3", "BALL 3"},
        {"wave10", "WAVE 10"}, {"cubewave", "CUBE WAVE"}, {"my_cube", "my_CUBE"}, {"", ""},
        {"  ship ", "SHIP"},
    };
    for (const Case& c : cases) EXPECT_EQ(icon_caption(c.id), c.caption) << c.id;
}
