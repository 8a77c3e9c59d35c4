/*
 * Pins down the level settings panel as numbers: where its parts lie, which music items count as
 * inside the list, how far the list scrolls, and how a slider turns pointer positions into colour
 * values. The layout functions take an index, a scroll or a pointer x and are compared with tables
 * of expected results. The scroll cases rest on items 44 high in a list 260 high.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/widgets.hpp"
#include "editor/level_settings_layout.hpp"

namespace {

struct SettingsRectCase {
    const char* what;
    Rect got;
    Rect want;
};

// Writes out the four numbers it got beside the case's label, and carries on after a mismatch so
// that one run shows every wrong rectangle.
void expect_settings_rects(const std::vector<SettingsRectCase>& cases) {
    for (const SettingsRectCase& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what << ": got (" << c.got.x << ", " << c.got.y << ", " << c.got.w << ", "
                                 << c.got.h << ")";
    }
}

}  // namespace

// The flag picks the swatch whose sliders are meant, and each set starts level with its swatch, 30
// pixels a row. The sets overlap, background blue covering y 330 to 354 and ground red starting at
// 340, so a pointer position alone can't tell them apart.
TEST(LevelSettingsLayout, RegionsLieWhereTheScreenShowsThem) {
    using namespace level_settings_layout;
    expect_settings_rects({
        {"panel", panel_rect(), {360, 140, 560, 440}},
        {"colors tab", tab_colors_rect(), {390, 210, 240, 40}},
        {"music tab", tab_music_rect(), {650, 210, 240, 40}},
        {"background swatch", bg_color_rect(), {390, 270, 180, 50}},
        {"ground swatch", ground_color_rect(), {390, 340, 180, 50}},
        {"background red", color_slider_rect(0, true), {600, 270, 280, 24}},
        {"background green", color_slider_rect(1, true), {600, 300, 280, 24}},
        {"background blue", color_slider_rect(2, true), {600, 330, 280, 24}},
        {"ground red", color_slider_rect(0, false), {600, 340, 280, 24}},
        {"ground green", color_slider_rect(1, false), {600, 370, 280, 24}},
        {"ground blue", color_slider_rect(2, false), {600, 400, 280, 24}},
        {"music list", music_list_rect(), {390, 270, 500, 260}},
        {"item 0", music_item_rect(0, 0), {390, 270, 500, 44}},
        {"item 5", music_item_rect(5, 0), {390, 490, 500, 44}},
        {"item 4 at scroll 180", music_item_rect(4, 180), {390, 266, 500, 44}},
        {"item 9 at scroll 180", music_item_rect(9, 180), {390, 486, 500, 44}},
        {"save button", save_btn_rect(), {570, 525, 140, 40}},
    });
}

// Touching an edge still counts as inside: item 0 at scroll 44 spans y 226 to 270, and the list
// starts at 270.
TEST(LevelSettingsLayout, AnItemIsSkippedOnlyWhenWhollyOutsideTheList) {
    using namespace level_settings_layout;
    struct Case {
        int index;
        int scroll;
        bool shown;
    } cases[] = {
        {0, 0, true},
        {0, 44, true},    // its bottom touches the list's top
        {0, 45, false},   // one pixel above
        {6, 4, true},     // its top lies on the list's bottom
        {6, 3, false},    // one pixel below
        {5, 0, true},     // reaches past the list, under the Save button
        {10, 200, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(music_item_in_list(music_item_rect(c.index, c.scroll)), c.shown)
            << "item " << c.index << " at scroll " << c.scroll;
    }
}

TEST(LevelSettingsLayout, ScrollToSelectedCentresTheItemWithinTheEnds) {
    using namespace level_settings_layout;
    struct Case {
        int index;
        int count;
        int scroll;
    } cases[] = {
        {9, 10, 180},  // 44 * 9 - 108 = 288, held at the largest scroll
        {5, 10, 112},  // centred: 44 * 5 - 108
        {2, 10, 0},    // 88 - 108 is below 0
        {0, 10, 0},
        {4, 5, 0},     // 5 files fit: no scroll at all
        {5, 6, 4},     // 6 files leave 4 pixels of scroll
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scroll_to_selected(c.index, c.count), c.scroll) << c.index << " of " << c.count;
    }
    // The limit is what the items need beyond the list, 44 * 10 - 260 = 180, and never below 0, so
    // an empty list is fine.
    EXPECT_EQ(max_music_scroll(10), 180);
    EXPECT_EQ(max_music_scroll(5), 0);
    EXPECT_EQ(max_music_scroll(0), 0);
}

// The value is (x - 600) * 255 / 280 rounded down: x 740 gives 127.5, so 127. The last pixel, 879,
// gives 254, as 255 would need x 880.
TEST(LevelSettingsLayout, SliderValuesRunFromZeroTo254UnderThePointer) {
    using namespace level_settings_layout;
    struct Case {
        int x;
        int value;
    } cases[] = {{600, 0}, {601, 0}, {602, 1}, {740, 127}, {878, 253}, {879, 254}};
    for (bool editing_bg : {true, false}) {
        for (int c = 0; c < 3; ++c) {
            for (const Case& k : cases) {
                EXPECT_EQ(slider_value(k.x, color_slider_rect(c, editing_bg), 255), k.value) << "x " << k.x;
            }
        }
    }
    // The fill rounds down too: 254 * 280 / 255 is 278.9, so 278.
    EXPECT_EQ(slider_fill_width(254, 255, SLIDER_W), 278);
    EXPECT_EQ(slider_fill_width(128, 255, SLIDER_W), 140);
    EXPECT_EQ(slider_fill_width(0, 255, SLIDER_W), 0);
}
