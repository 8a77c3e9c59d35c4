/*
 * Pins the geometry of the level settings and icon editor screens to literal pixel rectangles,
 * along with their scroll limits, slider values and captions. Rectangle tests gather name, result
 * and expectation into a table and hand it to one shared checker; the others walk small tables of
 * edge cases. The layout functions take indexes and scroll offsets as arguments, so those checks
 * need no window or running screen. The last test draws a menu backdrop and compares it with the
 * same layers painted by hand.
 */
#include <gtest/gtest.h>

#include "app/menu_backdrop.hpp"

#include "app/widgets.hpp"
#include "editor/level_settings_layout.hpp"
#include "media/pictures.hpp"
#include "menus/icon_editor_layout.hpp"

namespace {

struct RectCase {
    // Shown when a comparison fails, since many rectangles pass through the same check line.
    const char* what;
    Rect got;
    Rect want;
};

// Uses EXPECT rather than ASSERT, so one run reports every rectangle that moved instead of
// stopping at the first.
void expect_rects(const std::vector<RectCase>& cases) {
    for (const RectCase& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what << ": got (" << c.got.x << ", " << c.got.y << ", " << c.got.w << ", "
                                 << c.got.h << ")";
    }
}

}  // namespace

TEST(LevelSettingsLayout, RegionsLieWhereTheScreenShowsThem) {
    using namespace level_settings_layout;
    // The second argument of color_slider_rect chooses the swatch the sliders line up with: true
    // starts them at y 270, false at 340, each channel 30 lower. Music items sit 44 apart and move
    // up by the scroll, so item 4 at scroll 180 lies at 270 + 176 - 180 = 266, partly above the
    // list.
    expect_rects({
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

TEST(LevelSettingsLayout, AnItemIsSkippedOnlyWhenWhollyOutsideTheList) {
    using namespace level_settings_layout;
    // The list spans y 270 to 530. Touching an edge counts as inside, so both comparisons have to
    // include equality; each edge is tested at the touching offset and one pixel beyond.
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
    // Centring puts the middle of a 44 pixel item at the middle of the 260 pixel list, hence the
    // 108, which is 130 - 22. The result is then held between 0 and the largest scroll for that
    // count.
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
    EXPECT_EQ(max_music_scroll(10), 180);
    EXPECT_EQ(max_music_scroll(5), 0);
    EXPECT_EQ(max_music_scroll(0), 0);
}

TEST(LevelSettingsLayout, SliderValuesRunFromZeroTo254UnderThePointer) {
    using namespace level_settings_layout;
    struct Case {
        int x;
        int value;
    } cases[] = {{600, 0}, {601, 0}, {602, 1}, {740, 127}, {878, 253}, {879, 254}};
    // The two swatches place their sliders at different heights but with the same left edge and
    // width, so the same x must give the same value for all six.
    for (bool editing_bg : {true, false}) {
        for (int c = 0; c < 3; ++c) {
            for (const Case& k : cases) {
                EXPECT_EQ(slider_value(k.x, color_slider_rect(c, editing_bg), 255), k.value) << "x " << k.x;
            }
        }
    }
    // Both directions cut fractions off: 254 * 280 / 255 is 278.9 and becomes 278. The fill can
    // therefore end slightly short of the pointer that set the value.
    EXPECT_EQ(slider_fill_width(254, 255, SLIDER_W), 278);
    EXPECT_EQ(slider_fill_width(128, 255, SLIDER_W), 140);
    EXPECT_EQ(slider_fill_width(0, 255, SLIDER_W), 0);
}

TEST(IconEditorLayout, TabsCardsAreaAndPreview) {
    using namespace icon_editor_layout;
    std::vector<RectCase> cases;
    // Tabs are 128 wide and 134 apart, which leaves gaps of 6 pixels.
    for (int i = 0; i < 4; ++i) cases.push_back({"tab", tab_rect(i), {375 + 134 * i, 130, 128, 134}});
    for (int i = 0; i < 10; ++i) {
        // Five cards fill a row before the next begins, so card 7 is row 1, column 2 and lies at x
        // 466, y 404 when unscrolled. Scrolling changes y alone.
        int row = i / 5;
        int col = i % 5;
        cases.push_back({"card at scroll 0", card_rect(i, 0), {222 + 122 * col, 282 + 122 * row, 108, 108}});
        cases.push_back({"card at scroll 100", card_rect(i, 100), {222 + 122 * col, 182 + 122 * row, 108, 108}});
    }
    cases.push_back({"card area", card_area(), {0, 282, 1080, 398}});
    cases.push_back({"preview", preview_rect(), {1086, 130, 184, 560}});
    expect_rects(cases);
}

TEST(IconEditorLayout, ACardIsSkippedOnlyWhenWhollyOutsideTheArea) {
    using namespace icon_editor_layout;
    // Cards are 108 high and the area runs from y 282 to 680. Negative scrolls are used just to
    // push a card down to the lower edge: card 5 at -276 starts at 404 + 276 = 680.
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
    // Mode names turn to capitals wherever they occur, while other letters keep their case, as in
    // my_CUBE. A space parts a mode name from digits or from another mode name, outer spaces are
    // dropped, and an empty id gives an empty caption.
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

TEST(MenuBackdrop, ShowsWhatTheBackdropAndOverlayDrawOverACleanScreen) {
    // A translucent picture, as a missing backdrop's placeholder is.
    Surface bg = load_img("/nonexistent/bg.png", Size{1280, 720});
    // The reference repeats the layers by hand in the order that matters: base colour, picture,
    // then the overlay, which has to tint the picture too.
    Surface direct = Surface::create_opaque(1280, 720);
    direct.fill(DARK);
    direct.blit(bg, 0, 0);
    overlay(direct, 120);
    Surface made = Surface::create_opaque(1280, 720);
    made.fill(DARK);
    MenuBackdrop(bg, 120).draw(made);
    // Two opposite corners and the centre are sampled, so a picture placed or sized wrongly is
    // likely to show. Alpha is left out of the comparison.
    for (Point p : {Point{0, 0}, Point{640, 360}, Point{1279, 719}}) {
        Color a = made.get_at(p.x, p.y);
        Color b = direct.get_at(p.x, p.y);
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << p.x << ", " << p.y;
    }
    Color plain = made.get_at(10, 10);
    EXPECT_FALSE(plain.r == DARK.r && plain.g == DARK.g && plain.b == DARK.b) << "the picture shows";
}
