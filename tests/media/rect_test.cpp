/*
 * Pins down the integer rectangle arithmetic: collision, centres, anchors, resizing, conversion
 * from reals and clipping, plus the floor division helpers. Two rules run through the cases. A
 * rectangle covers its left and top edges but not its right and bottom ones, and halves are
 * rounded down, also for negative numbers. The odd and negative sizes in the tables are there
 * because those are the inputs where another rounding would give a different answer.
 */
#include <gtest/gtest.h>

#include "media/rect.hpp"
#include "media/test_pictures.hpp"

namespace {

struct CollideCase {
    const char* name;
    Rect a;
    Rect b;
    bool collide;
};

class RectCollide : public ::testing::TestWithParam<CollideCase> {};

// Both orders are tried, since the answer must not depend on which rectangle asks.
TEST_P(RectCollide, HalfOpenExtents) {
    const CollideCase& c = GetParam();
    EXPECT_EQ(c.a.colliderect(c.b), c.collide) << c.name;
    EXPECT_EQ(c.b.colliderect(c.a), c.collide) << c.name << " (swapped)";
}

// A 10 x 10 box at the origin covers 0 to 9, so a box at (9, 9) shares one pixel with it and a box
// at x = 10 shares none. A rectangle without area hits nothing, not even itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectCollide,
    ::testing::Values(CollideCase{"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true},
                      CollideCase{"one pixel overlap at corner", {0, 0, 10, 10}, {9, 9, 10, 10}, true},
                      CollideCase{"touch along right edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false},
                      CollideCase{"touch along bottom edge", {0, 0, 10, 10}, {0, 10, 10, 10}, false},
                      CollideCase{"touch at a corner", {0, 0, 10, 10}, {10, 10, 5, 5}, false},
                      CollideCase{"contained", {0, 0, 10, 10}, {3, 3, 2, 2}, true},
                      CollideCase{"negative coordinates", {-10, -10, 5, 5}, {-6, -6, 5, 5}, true},
                      CollideCase{"apart", {0, 0, 10, 10}, {20, 0, 5, 5}, false},
                      CollideCase{"zero width inside", {0, 0, 10, 10}, {5, 5, 0, 3}, false},
                      CollideCase{"zero height inside", {0, 0, 10, 10}, {5, 5, 3, 0}, false},
                      CollideCase{"zero size on itself", {5, 5, 0, 0}, {5, 5, 0, 0}, false}));

struct PointCase {
    int x;
    int y;
    bool inside;
};

TEST(Rect, PointInsideUsesHalfOpenExtents) {
    // Covers columns 10 to 14 and rows 20 to 23, so (14, 23) is the last point inside.
    const Rect r{10, 20, 5, 4};
    for (PointCase c : {PointCase{10, 20, true}, PointCase{14, 23, true}, PointCase{15, 20, false},
                        PointCase{10, 24, false}, PointCase{9, 21, false}, PointCase{12, 19, false}}) {
        EXPECT_EQ(r.collidepoint(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(r.collidepoint(Point{c.x, c.y}), c.inside) << c.x << "," << c.y;
    }
    // The column matches the left edge, but a width of zero leaves no column to be in.
    EXPECT_FALSE((Rect{10, 20, 0, 4}.collidepoint(10, 21)));
}

struct CentreCase {
    Rect r;
    int cx;
    int cy;
};

TEST(Rect, CentreUsesFloorDivision) {
    // For a width of -3 half is -1.5, which must become -2; C++ division would give -1. In the
    // same way, 5 wide at -5 has its centre at -5 + 2 = -3.
    for (CentreCase c : {CentreCase{{0, 0, 10, 10}, 5, 5}, CentreCase{{0, 0, 7, 9}, 3, 4},
                         CentreCase{{-5, -5, 5, 3}, -3, -4}, CentreCase{{0, 0, -3, -5}, -2, -3},
                         CentreCase{{10, 10, -1, 1}, 9, 10}}) {
        EXPECT_EQ(c.r.centerx(), c.cx) << show(c.r);
        EXPECT_EQ(c.r.centery(), c.cy) << show(c.r);
        EXPECT_EQ(c.r.center(), (Point{c.cx, c.cy})) << show(c.r);
    }
}

TEST(Rect, NamedPoints) {
    // Odd sides make the rounding visible: half of 31 counts as 15 and half of 41 as 20, so the
    // centre is (25, 40).
    const Rect r{10, 20, 31, 41};
    EXPECT_EQ(r.left(), 10);
    EXPECT_EQ(r.top(), 20);
    EXPECT_EQ(r.right(), 41);
    EXPECT_EQ(r.bottom(), 61);
    EXPECT_EQ(r.topleft(), (Point{10, 20}));
    EXPECT_EQ(r.topright(), (Point{41, 20}));
    EXPECT_EQ(r.midleft(), (Point{10, 40}));
    EXPECT_EQ(r.midright(), (Point{41, 40}));
    EXPECT_EQ(r.center(), (Point{25, 40}));
}

struct AnchorCase {
    const char* name;
    Anchor anchor;
    Rect expected;  // a 31 x 41 rectangle placed at (100, 50)
};

TEST(Rect, PlacingByAnchorPutsTheNamedPointOnThePosition) {
    // The starting position must have no influence on the result; only the size does. For the
    // centre that is 100 - 15 = 85 and 50 - 20 = 30, and for the bottom right corner 100 - 31 = 69
    // and 50 - 41 = 9.
    const Rect r{7, -3, 31, 41};
    for (AnchorCase c : {AnchorCase{"center", Anchor::Center, {85, 30, 31, 41}},
                         AnchorCase{"midleft", Anchor::MidLeft, {100, 30, 31, 41}},
                         AnchorCase{"midright", Anchor::MidRight, {69, 30, 31, 41}},
                         AnchorCase{"topleft", Anchor::TopLeft, {100, 50, 31, 41}},
                         AnchorCase{"topright", Anchor::TopRight, {69, 50, 31, 41}},
                         AnchorCase{"bottomleft", Anchor::BottomLeft, {100, 9, 31, 41}},
                         AnchorCase{"bottomright", Anchor::BottomRight, {69, 9, 31, 41}},
                         AnchorCase{"midtop", Anchor::MidTop, {85, 50, 31, 41}},
                         AnchorCase{"midbottom", Anchor::MidBottom, {85, 9, 31, 41}}}) {
        Rect placed = r.placed(c.anchor, 100, 50);
        EXPECT_EQ(placed, c.expected) << c.name;
        // Reading the anchor back must return the position exactly, so placing and reading have to
        // halve odd sides in the same way.
        EXPECT_EQ(placed.point(c.anchor), (Point{100, 50})) << c.name;
    }
}

struct InflateCase {
    Rect r;
    int dx;
    int dy;
};

// The centre must stay put for odd changes too. A 10 x 10 box at the origin, changed by 3 and -3,
// becomes 13 x 7. Its top has to move to 2, as 2 + 3 = 5 is the old centre, whereas halving -3
// toward zero would put it at 1.
TEST(Rect, InflateKeepsTheCentre) {
    for (InflateCase c : {InflateCase{{0, 0, 54, 54}, 10, 10}, InflateCase{{3, 4, 10, 20}, -4, -6},
                          InflateCase{{0, 0, 10, 10}, 3, -3}, InflateCase{{0, 0, 11, 11}, 1, 1},
                          InflateCase{{5, 5, 11, 9}, -3, 4}, InflateCase{{-7, -7, 1, 1}, 0, 7}}) {
        Rect g = c.r.inflate(c.dx, c.dy);
        EXPECT_EQ(g.w, c.r.w + c.dx) << show(c.r) << " by " << c.dx << "," << c.dy;
        EXPECT_EQ(g.h, c.r.h + c.dy) << show(c.r) << " by " << c.dx << "," << c.dy;
        EXPECT_EQ(g.center(), c.r.center()) << show(c.r) << " by " << c.dx << "," << c.dy;
    }
    // The orb reach: a 54 x 54 box grown by 10 about its centre.
    EXPECT_EQ((Rect{100, 200, 54, 54}.inflate(10, 10)), (Rect{95, 195, 64, 64}));
}

TEST(Rect, SettingTopMovesAndSettingHeightKeepsTheTop) {
    Rect r{5, 10, 20, 30};
    r.set_top(50);
    EXPECT_EQ(r, (Rect{5, 50, 20, 30}));
    // The bottom follows the move, as the height of 30 is kept.
    EXPECT_EQ(r.bottom(), 80);
    r.set_height(7);
    EXPECT_EQ(r, (Rect{5, 50, 20, 7}));
}

TEST(Rect, RealsTruncateTowardZero) {
    // -0.5 becomes 0, where rounding down would give -1. Each of the four numbers is cut on its
    // own, negative sizes included.
    EXPECT_EQ(Rect::from_reals(-0.5, 0.5, 54.9, 54.0), (Rect{0, 0, 54, 54}));
    EXPECT_EQ(Rect::from_reals(-2.9, 2.9, 1.999, -1.5), (Rect{-2, 2, 1, -1}));
    EXPECT_EQ(Rect::from_reals(-60.0, 599.9999, 60, 60), (Rect{-60, 599, 60, 60}));
}

TEST(Rect, ClipIsTheOverlapOrEmpty) {
    EXPECT_EQ((Rect{0, 0, 10, 10}.clip(Rect{5, -5, 10, 10})), (Rect{5, 0, 5, 5}));
    Rect none = Rect{0, 0, 10, 10}.clip(Rect{10, 0, 10, 10});
    // Rectangles that only touch have no overlap. Where the empty result lies is left open; one
    // side must be zero.
    EXPECT_TRUE(none.w == 0 || none.h == 0);
}

// C++ division cuts -7 / 2 to -3, while floor_div gives -4. The remainder takes the sign of the
// divisor, so that quotient * divisor + remainder gives the number back: -1 = -1 * 60 + 59 and 7 =
// -4 * -2 - 1.
TEST(FloorDivision, RoundsTowardNegativeInfinity) {
    EXPECT_EQ(floor_div(7, 2), 3);
    EXPECT_EQ(floor_div(-7, 2), -4);
    EXPECT_EQ(floor_div(-1, 60), -1);
    EXPECT_EQ(floor_div(-60, 60), -1);
    EXPECT_EQ(floor_div(7, -2), -4);
    EXPECT_EQ(floor_mod(-1, 60), 59);
    EXPECT_EQ(floor_mod(-120, 60), 0);
    EXPECT_EQ(floor_mod(7, -2), -1);
}

}  // namespace
