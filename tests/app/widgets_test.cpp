/*
 * Checks scrolling and slider arithmetic against plain integers, then draws a hover picture and a
 * menu backdrop onto off-screen surfaces and reads single pixels back. The arithmetic tests call
 * free functions with literal inputs. The drawing tests build their own surfaces, so no test
 * relies on state left by another.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/menu_backdrop.hpp"
#include "app/widgets.hpp"
#include "media/color.hpp"
#include "media/pictures.hpp"

namespace {

struct WheelCase {
    int scroll, wheel_y, step, max_scroll, expected;
};

TEST(Widgets, AWheelTurnMovesTheOffsetWithinItsBounds) {
    const std::vector<WheelCase> cases = {
        {0, 1, 20, 720, 0},       // away from the user at the start stays there
        {0, -1, 20, 720, 20},     // towards the user scrolls on
        {710, -1, 20, 720, 720},  // held at the end
        {100, 3, 44, 180, 0},
        {0, -2, 44, -40, 0},      // a list shorter than its view does not scroll
    };
    for (const WheelCase& c : cases)
        EXPECT_EQ(wheel_scrolled(c.scroll, c.wheel_y, c.step, c.max_scroll), c.expected)
            << c.scroll << " " << c.wheel_y;
    // Without a fourth argument only the lower bound holds: 0 + 1000 * 28 = 28000 passes
    // unclipped, while 10 - 28 is held at 0.
    EXPECT_EQ(wheel_scrolled(0, -1000, 28), 28000);
    EXPECT_EQ(wheel_scrolled(10, 1, 28), 0);
    // No upper bound, yet no overflow however long the wheel turns.
    EXPECT_GE(wheel_scrolled(2'000'000'000, -1000, 28), 0);
}

TEST(Widgets, TheLargestListScrollIsNeverNegative) {
    // Ten rows of 44 take 440 pixels, 180 more than the 260 visible. Five rows take 220, which
    // would give -40 without the floor at 0.
    EXPECT_EQ(max_list_scroll(10, 44, 260), 180);
    EXPECT_EQ(max_list_scroll(5, 44, 260), 0);
    EXPECT_EQ(max_list_scroll(0, 44, 260), 0);
}

struct SliderCase {
    int x, expected;
};

TEST(Widgets, ASliderGivesWholeValuesFromItsLeftEdgeAndClampsOutside) {
    const Rect track{600, 270, 280, 24};
    // The value is the distance from the left edge times 255 over the width, cut to a whole
    // number: 279 * 255 / 280 gives 254, so 255 needs x at or past the right edge, 880.
    for (SliderCase c : {SliderCase{600, 0}, SliderCase{879, 254}, SliderCase{740, 127}, SliderCase{500, 0},
                         SliderCase{880, 255}, SliderCase{2000, 255}})
        EXPECT_EQ(slider_value(c.x, track, 255), c.expected) << c.x;
    EXPECT_EQ(slider_fill_width(255, 255, 280), 280);
    EXPECT_EQ(slider_fill_width(0, 255, 280), 0);
    EXPECT_EQ(slider_fill_width(128, 255, 280), 140);
}

TEST(Widgets, AHoverPictureGrowsAboutTheButtonsCentre) {
    Surface img = Surface::create(128, 128);
    img.fill(WHITE);
    HoverImage button(img, 1.06);
    Surface screen = Surface::create(300, 300);
    const Rect r{86, 86, 128, 128};
    button.draw(screen, r, false);
    // Unhovered, the picture starts exactly at the rectangle's corner, and the pixel just left of
    // it stays transparent.
    EXPECT_EQ(screen.get_at(86, 86).a, 255);
    EXPECT_EQ(screen.get_at(85, 150).a, 0);
    Surface hovered = Surface::create(300, 300);
    button.draw(hovered, r, true);
    // 135 wide, centred on 150: from 83 to 217.
    EXPECT_GT(hovered.get_at(84, 150).a, 0);
    EXPECT_EQ(hovered.get_at(81, 150).a, 0);
    EXPECT_GT(hovered.get_at(216, 150).a, 0);
    EXPECT_EQ(hovered.get_at(219, 150).a, 0);
}

}  // namespace

TEST(MenuBackdrop, ShowsWhatTheBackdropAndOverlayDrawOverACleanScreen) {
    // A translucent picture, as a missing backdrop's placeholder is.
    Surface bg = load_img("/nonexistent/bg.png", Size{1280, 720});
    Surface direct = Surface::create_opaque(1280, 720);
    direct.fill(DARK);
    direct.blit(bg, 0, 0);
    overlay(direct, 120);
    Surface made = Surface::create_opaque(1280, 720);
    made.fill(DARK);
    MenuBackdrop(bg, 120).draw(made);
    for (Point p : {Point{0, 0}, Point{640, 360}, Point{1279, 719}}) {
        Color a = made.get_at(p.x, p.y);
        Color b = direct.get_at(p.x, p.y);
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << p.x << ", " << p.y;
    }
    // Two equal surfaces would also match if the picture drew nothing, so this pixel must differ
    // from DARK.
    Color plain = made.get_at(10, 10);
    EXPECT_FALSE(plain.r == DARK.r && plain.g == DARK.g && plain.b == DARK.b) << "the picture shows";
}
