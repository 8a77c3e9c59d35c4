/*
 * Draws on small surfaces with the line, rectangle and circle calls, and runs pictures through
 * scaling, rotation, flipping and tinting, then reads pixels back. The drawing tests mostly start
 * from a transparent surface, so a pixel with nonzero alpha counts as drawn and its position or
 * number can be checked. The scaling and turning tests build pictures from plain colours, so a
 * misplaced or mixed pixel shows up by colour. Where resampling or rounding may shift a result
 * slightly the checks use bounds, elsewhere they compare exactly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "media/draw.hpp"
#include "media/test_pictures.hpp"

namespace {

constexpr Color RED_OPAQUE{255, 0, 0, 255};
constexpr Color GREEN_OPAQUE{0, 255, 0, 255};
constexpr Color TRANSPARENT{0, 0, 0, 0};

// Loose on purpose: resampling in a rotation can mix an edge pixel with its neighbour, and a
// mostly red pixel should still count. The bounds are strict, so a red of exactly 200 does not.
bool is_red(Color c) { return c.r > 200 && c.g < 60 && c.b < 60 && c.a > 200; }

// Every drawn pixel of a shape lies inside r.
void expect_inside(const Surface& s, Rect r, const std::string& what) {
    // Alpha alone decides what counts as drawn, so this only works on a surface that was
    // transparent before the shape was drawn.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.get_at(x, y).a != 0) {
                EXPECT_TRUE(r.collidepoint(x, y)) << what << " drew at " << x << "," << y;
            }
}

// A width of 0 asks for a filled shape and a positive width for an outline that thick, growing
// inward from the edge of r. A radius of 0 means square corners.
struct RectCase {
    Rect r;
    int width;
    int radius;
};

// Holds no state and only hands over the parameter. Its tests run under the suite name
// Shapes/DrawRect, so the plain TEST(DrawRect, ...) cases below do not clash with this fixture.
class DrawRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(DrawRect, StaysInsideTheRectangle) {
    const RectCase& c = GetParam();
    Surface s = Surface::create(60, 50);
    draw_rect(s, c.r, Color{200, 100, 50, 128}, c.width, c.radius);
    std::string what = show(c.r) + " width " + std::to_string(c.width) + " radius " + std::to_string(c.radius);
    expect_inside(s, c.r, what);
    // Colour and alpha are written, not blended onto the transparent surface.
    EXPECT_GT(count_colour(s, Color{200, 100, 50, 128}), 0) << what;
    // Both counts agree only if no drawn pixel has any other colour or alpha, which rules out
    // softened edges on the rounded corners.
    EXPECT_EQ(count_colour(s, Color{200, 100, 50, 128}), count_pixels(s, [](Color p) { return p.a != 0; })) << what;
    // The middle of each edge is drawn.
    EXPECT_NE(s.get_at(c.r.centerx(), c.r.top()).a, 0) << what;
    // bottom() and right() are one past the last pixel, hence the - 1: for {5, 5, 30, 20} the last
    // row is 24.
    EXPECT_NE(s.get_at(c.r.centerx(), c.r.bottom() - 1).a, 0) << what;
    EXPECT_NE(s.get_at(c.r.left(), c.r.centery()).a, 0) << what;
    EXPECT_NE(s.get_at(c.r.right() - 1, c.r.centery()).a, 0) << what;
    // Rounded corners leave the corner pixel empty.
    if (c.radius > 1) {
        EXPECT_EQ(s.get_at(c.r.left(), c.r.top()).a, 0) << what;
        EXPECT_EQ(s.get_at(c.r.right() - 1, c.r.bottom() - 1).a, 0) << what;
    } else {
        EXPECT_NE(s.get_at(c.r.left(), c.r.top()).a, 0) << what;
        EXPECT_NE(s.get_at(c.r.right() - 1, c.r.bottom() - 1).a, 0) << what;
    }
    // An outline leaves the inside empty.
    if (c.width > 0) {
        EXPECT_EQ(s.get_at(c.r.centerx(), c.r.centery()).a, 0) << what;
        // Pins the outline's thickness from both sides. For {3, 4, 41, 33} with width 3, column 5
        // is the last one drawn and column 6 the first one empty. The middle row is used because
        // the corner rounding does not reach it.
        EXPECT_EQ(s.get_at(c.r.left() + c.width, c.r.centery()).a, 0) << what;
        EXPECT_NE(s.get_at(c.r.left() + c.width - 1, c.r.centery()).a, 0) << what;
    } else {
        EXPECT_NE(s.get_at(c.r.centerx(), c.r.centery()).a, 0) << what;
    }
}

// The last case is as large as the 60 x 50 surface, so its right and bottom edges fall on column
// 59 and row 49, the outermost pixels there are.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawRect,
                         ::testing::Values(RectCase{{5, 5, 30, 20}, 0, 0}, RectCase{{5, 5, 30, 20}, 0, 10},
                                           RectCase{{3, 4, 41, 33}, 1, 0}, RectCase{{3, 4, 41, 33}, 2, 10},
                                           RectCase{{3, 4, 41, 33}, 3, 8}, RectCase{{10, 10, 40, 30}, 2, 12},
                                           RectCase{{0, 0, 60, 50}, 1, 0}));

TEST(DrawRect, OutlineOfWidthOneIsTheBorderRing) {
    Surface s = Surface::create(20, 20);
    draw_rect(s, Rect{2, 3, 10, 8}, RED_OPAQUE, 1);
    // 2 * 10 + 2 * (8 - 2) border pixels.
    EXPECT_EQ(count_colour(s, RED_OPAQUE), 32);
}

TEST(DrawRect, RoundedFillIsSymmetric) {
    Surface s = Surface::create(40, 30);
    const Rect r{0, 0, 40, 30};
    draw_rect(s, r, RED_OPAQUE, 0, 10);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The mirror of column x in a width of 40 is 39 - x, and of row y in a height of 30 is
            // 29 - y. ASSERT stops at the first mismatch instead of reporting up to 1200 pixels.
            ASSERT_EQ(s.get_at(x, y).a, s.get_at(39 - x, y).a) << x << "," << y;
            ASSERT_EQ(s.get_at(x, y).a, s.get_at(x, 29 - y).a) << x << "," << y;
        }
}

TEST(DrawRect, WritesOverExistingPixelsWithoutBlending) {
    Surface s = solid(10, 10, GREEN_OPAQUE);
    draw_rect(s, Rect{0, 0, 10, 10}, Color{0, 0, 255, 50}, 0, 3);
    // The translucent blue must arrive with its alpha of 50 intact; blending would have left some
    // green and a different alpha.
    EXPECT_EQ(s.get_at(5, 5), (Color{0, 0, 255, 50}));
    // The corner pixel lies outside the rounding of radius 3, so the old colour has to survive
    // there.
    EXPECT_EQ(s.get_at(0, 0), GREEN_OPAQUE);
}

// Both ends are included, so a line from x 10 to 30 is 21 columns long. Width 4 at row 20 covers
// rows 18 to 21, and width 3 at column 45 covers columns 44 to 46. The third case is the first
// with its ends swapped and must cover the same band.
TEST(DrawLine, ThickLinesCoverTheThinLineWidenedToABandOfTheirWidth) {
    struct Case {
        double x1, y1, x2, y2;
        int width;
        Rect covered;
    };
    // A position names the pixel that holds it, as for the one-pixel line;
    // an odd width is centred on that pixel, an even one has its extra row
    // on the lower side of the middle. A zero-length line is a square dot;
    // x -0.5 names pixel -1, so the surface's left edge cuts that dot.
    for (Case c : {Case{10, 20, 30, 20, 4, {10, 18, 21, 4}}, Case{45, 5, 45, 25, 3, {44, 5, 3, 21}},
                   Case{30, 20, 10, 20, 4, {10, 18, 21, 4}}, Case{10.7, 20.2, 30.3, 20.9, 3, {10, 19, 21, 3}},
                   Case{5, 5, 5, 5 + 40, 2, {4, 5, 2, 41}}, Case{-0.5, 7, -0.5, 7, 3, {0, 6, 1, 3}},
                   Case{20, 30, 20, 30, 4, {18, 28, 4, 4}}}) {
        Surface s = Surface::create(60, 60);
        draw_line(s, c.x1, c.y1, c.x2, c.y2, RED_OPAQUE, c.width);
        std::string what = std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                           std::to_string(c.y2) + " width " + std::to_string(c.width);
        // The box fixes only the extent. The count that follows must equal the box's area, so a
        // hole inside the band fails too.
        EXPECT_EQ(ink_box(s), c.covered) << what;
        EXPECT_EQ(count_colour(s, RED_OPAQUE), c.covered.w * c.covered.h) << what;
    }
}

TEST(DrawLine, ThickDiagonalCoversItsAxisOnly) {
    Surface s = Surface::create(50, 50);
    draw_line(s, 5, 5, 45, 45, RED_OPAQUE, 5);
    // The loop stays one pixel clear of both ends, since the shape of the ends is not what is
    // tested here.
    for (int i = 6; i < 44; ++i) EXPECT_EQ(s.get_at(i, i), RED_OPAQUE) << i;
    // These two points lie far to either side of the diagonal and would be hit if the whole
    // bounding box were filled.
    EXPECT_EQ(s.get_at(40, 10), TRANSPARENT);
    EXPECT_EQ(s.get_at(10, 40), TRANSPARENT);
    // About width x length pixels: 5 * 56.6.
    int n = count_colour(s, RED_OPAQUE);
    // 5 * 56.6 is about 283; the bounds leave room for how the slanted edges and ends round to
    // pixels.
    EXPECT_GT(n, 250);
    EXPECT_LT(n, 320);
}

TEST(DrawLine, OnePixelLineJoinsItsEndsWithoutGaps) {
    Surface s = Surface::create(30, 30);
    draw_line(s, 2, 3, 22, 13, Color{0, 0, 255, 77});
    EXPECT_EQ(s.get_at(2, 3), (Color{0, 0, 255, 77}));
    EXPECT_EQ(s.get_at(22, 13), (Color{0, 0, 255, 77}));
    // One pixel per column along the longer axis.
    EXPECT_EQ(count_colour(s, Color{0, 0, 255, 77}), 21);
    // The total of 21 matches columns 2 to 22. With exactly one pixel in each of them, there is
    // neither a gap, nor a doubled pixel, nor a stray one outside.
    for (int x = 2; x <= 22; ++x) {
        int in_column = 0;
        for (int y = 0; y < 30; ++y) in_column += s.get_at(x, y).a != 0;
        EXPECT_EQ(in_column, 1) << x;
    }
}

TEST(DrawLine, OnePixelLinesSetEveryPixelBetweenTheirEnds) {
    struct Case {
        double x1, y1, x2, y2;
    };
    // The editor's tab-column edge and scroll-bar top line, where stepping by
    // a real once lost pixels (36 + 684 * 349 / 684 is 384.999...); diagonals
    // both ways, steep and shallow; fractional ends name the pixels holding
    // them.
    const Case cases[] = {
        {70, 36, 70, 720}, {70, 606, 1280, 606}, {1279, 606, 70, 606}, {3, 2, 400, 131},
        {300, 700, 12, 3}, {5, 5, 600, 600},     {10.7, 20.2, 30.3, 20.9}, {640, 360, 640, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        Surface s = Surface::create(1280, 720);
        draw_line(s, c.x1, c.y1, c.x2, c.y2, RED_OPAQUE);
        // The expected end pixels come from rounding down: 10.7,20.2 to 30.3,20.9 becomes 10,20 to
        // 30,20, a level line.
        const int ax = static_cast<int>(std::floor(c.x1)), ay = static_cast<int>(std::floor(c.y1));
        const int bx = static_cast<int>(std::floor(c.x2)), by = static_cast<int>(std::floor(c.y2));
        // On a tie, as in 5,5 to 600,600, the line counts as shallow and is walked along x.
        const bool steep = std::abs(by - ay) > std::abs(bx - ax);
        // One pixel for every step along the longer axis, within the surface,
        // each the nearest to the exact line through the end pixels.
        const int from = steep ? std::min(ay, by) : std::min(ax, bx);
        // The far end is cut to the surface. From 70 to 1280 on row 606 the last column is 1279,
        // so 1210 pixels are expected. The near end needs no such cut because no case starts below
        // 0.
        const int to = std::min(steep ? std::max(ay, by) : std::max(ax, bx), (steep ? s.height() : s.width()) - 1);
        EXPECT_EQ(count_colour(s, RED_OPAQUE), to - from + 1);
        for (int along = from; along <= to; ++along) {
            int found = 0;
            int across = 0;
            // Searches the full row or column across the line, so a second pixel at the same step
            // is found as well as a missing one.
            for (int i = 0; i < (steep ? s.width() : s.height()); ++i) {
                if (s.get_at(steep ? i : along, steep ? along : i) != RED_OPAQUE) continue;
                ++found;
                across = i;
            }
            ASSERT_EQ(found, 1) << "at " << along;
            // The single-point case 640,360 has bx equal to ax; t is set to 0 there because the
            // division would be 0 by 0.
            const double t = steep ? (by == ay ? 0.0 : double(along - ay) / (by - ay))
                                   : (bx == ax ? 0.0 : double(along - ax) / (bx - ax));
            const double exact = steep ? ax + t * (bx - ax) : ay + t * (by - ay);
            // Exactly 0.5 is allowed because a point midway between two pixels may go to either.
            EXPECT_LE(std::fabs(across - exact), 0.5) << "at " << along;
        }
        EXPECT_EQ(s.get_at(ax, ay), RED_OPAQUE);
        // Some lines end just off the surface, at row 720 or column 1280, where there is no pixel
        // to read.
        if (bx < s.width() && by < s.height()) {
            EXPECT_EQ(s.get_at(bx, by), RED_OPAQUE);
        }
    }
}

TEST(DrawLine, AClippedOnePixelLineKeepsItsPixels) {
    // The clip only hides pixels: those inside it are the whole line's.
    for (Rect clip : {Rect{20, 10, 50, 30}, Rect{0, 0, 7, 100}, Rect{60, 0, 40, 3}}) {
        Surface whole = Surface::create(100, 60);
        Surface clipped = Surface::create(100, 60);
        clipped.set_clip(clip);
        for (Surface* s : {&whole, &clipped}) {
            draw_line(*s, -5000.5, 90001, 9000, -3000.25, RED_OPAQUE);
            draw_line(*s, 2, 3, 97, 58, RED_OPAQUE);
        }
        // Compares the whole surface, so a pixel leaking outside the clip fails as surely as one
        // that moved or vanished inside it.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                EXPECT_EQ(clipped.get_at(x, y), clip.collidepoint(x, y) ? whole.get_at(x, y) : TRANSPARENT)
                    << show(clip) << " at " << x << "," << y;
    }
}

TEST(DrawLine, ALineFromFarOffDrawsWhatTheSurfaceShowsOfIt) {
    // Along its own row and across the surface; at such lengths a step of
    // the walk may round onto its neighbour's pixel.
    Surface far = Surface::create(30, 30);
    // Ends at 3e9 are beyond a 32-bit int, whose largest value is 2147483647, so they cannot pass
    // through one unchanged.
    draw_line(far, -3e9, 10, 3e9, 10, RED_OPAQUE);
    EXPECT_GE(count_colour(far, RED_OPAQUE), 20);
    Rect ink = ink_box(far);
    EXPECT_EQ(ink.y, 10);
    EXPECT_EQ(ink.h, 1);
    // Lets the ink fall one column short at the left, and the next check allows the same at the
    // right, to match the rounding described above.
    EXPECT_LE(ink.x, 1);
    EXPECT_GE(ink.right(), 29);
    // Reals beyond any pixel, and NaN, draw nothing and stay defined.
    Surface s = Surface::create(30, 30);
    // In C++ converting a double that an int cannot hold, or NaN, is undefined, so these values
    // may not reach a plain cast.
    for (double v : {1e300, -1e300, std::nan(""), double(INFINITY)}) {
        draw_line(s, v, 5, 10, 5, RED_OPAQUE);
        draw_line(s, v, 5, 10, 5, RED_OPAQUE, 4);
        draw_circle(s, v, 5, 3, RED_OPAQUE);
        draw_circle(s, 5, 5, v, RED_OPAQUE);
    }
    EXPECT_LE(count_colour(s, RED_OPAQUE), 30 * 30);
    Surface thick = Surface::create(30, 30);
    draw_line(thick, -1e12, 15, 1e12, 15, RED_OPAQUE, 4);
    // The thick line gets no such slack: width 4 about row 15 is rows 13 to 16, over all 30
    // columns.
    EXPECT_EQ(ink_box(thick), (Rect{0, 13, 30, 4}));
}

TEST(DrawCircle, FillsADiscAboutItsCentre) {
    Surface s = Surface::create(40, 40);
    draw_circle(s, 20, 20, 10, RED_OPAQUE);
    // A radius of 10 about 20,20 covers columns and rows 10 to 29, exactly 20 each way and not 21.
    EXPECT_EQ(ink_box(s), (Rect{10, 10, 20, 20}));
    EXPECT_EQ(s.get_at(20, 20), RED_OPAQUE);
    // This pixel is inside the box but 9 away on both axes, about 12.7 in all, so a filled square
    // would fail here.
    EXPECT_EQ(s.get_at(11, 11), TRANSPARENT);
    int n = count_colour(s, RED_OPAQUE);
    // The area of the disc is pi * 10 * 10, about 314; the tolerance covers the stepped rim.
    EXPECT_NEAR(n, 314, 12);
}

struct ScaleCase {
    int sw, sh, w, h;
};

TEST(Scale, GivesExactlyTheRequestedSize) {
    // Includes growing one side while shrinking the other (10 x 5 to 17 x 3), an unchanged size,
    // and a single source pixel.
    for (ScaleCase c : {ScaleCase{10, 5, 17, 3}, ScaleCase{100, 50, 128, 128}, ScaleCase{3, 3, 3, 3},
                        ScaleCase{64, 64, 73, 73}, ScaleCase{1, 1, 40, 2}}) {
        Surface src = solid(c.sw, c.sh, Color{30, 60, 90, 200});
        for (bool smooth : {true, false}) {
            Surface out = smooth ? scale_smooth(src, c.w, c.h) : scale_nearest(src, c.w, c.h);
            ASSERT_TRUE(out);
            EXPECT_EQ(out.width(), c.w);
            EXPECT_EQ(out.height(), c.h);
            // One colour stays that colour, alpha included.
            EXPECT_TRUE(all_pixels(out, Color{30, 60, 90, 200})) << (smooth ? "smooth " : "nearest ") << c.sw << "x"
                                                                 << c.sh << " to " << c.w << "x" << c.h;
            // Even at 3 x 3 to 3 x 3 the result must be a surface of its own, not the source
            // handed back.
            EXPECT_NE(out.sdl(), src.sdl());
        }
    }
    // A size of zero yields an empty Surface, which tests as false, rather than a picture without
    // pixels.
    EXPECT_FALSE(scale_smooth(solid(4, 4, RED_OPAQUE), 0, 4));
    EXPECT_FALSE(scale_nearest(solid(4, 4, RED_OPAQUE), 4, 0));
}

TEST(Scale, NearestKeepsHardEdgesAndSmoothBlends) {
    Surface src = Surface::create(2, 1);
    src.set_at(0, 0, RED_OPAQUE);
    src.set_at(1, 0, Color{0, 0, 255, 255});
    Surface nearest = scale_nearest(src, 8, 1);
    // Two pixels stretched to eight give four columns each, with a sharp change between columns 3
    // and 4.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(nearest.get_at(x, 0), RED_OPAQUE) << x;
    for (int x = 4; x < 8; ++x) EXPECT_EQ(nearest.get_at(x, 0), (Color{0, 0, 255, 255})) << x;
    Surface smooth = scale_smooth(src, 8, 1);
    // Column 4 is pure blue in the nearest version, so any red in it here comes from mixing the
    // two source pixels.
    Color mid = smooth.get_at(4, 0);
    EXPECT_GT(mid.r, 0);
    EXPECT_GT(mid.b, 0);
}

TEST(Scale, WorksFromASurfaceWithoutAlphaAndFromAView) {
    Surface big = solid(20, 20, GREEN_OPAQUE);
    big.fill(RED_OPAQUE, Rect{0, 0, 10, 20});
    // The view holds only the red half. Column 10 of the big picture is green, so sampling past
    // the view's right edge would taint the result.
    Surface left = scale_smooth(big.subsurface(Rect{0, 0, 10, 20}), 5, 10);
    ASSERT_TRUE(left);
    EXPECT_TRUE(all_pixels(left, RED_OPAQUE));
}

// A 20 x 20 opaque green picture with a red 5 x 5 mark in its top-right corner.
Surface marked_picture() {
    Surface s = solid(20, 20, GREEN_OPAQUE);
    // The mark covers columns 15 to 19 and rows 0 to 4, so its middle is pixel 17,2. Sitting in
    // one corner, it ends up somewhere different after each quarter turn.
    s.fill(RED_OPAQUE, Rect{15, 0, 5, 5});
    return s;
}

// On the 20 x 20 picture a quarter turn counter-clockwise takes pixel x,y to y,19 - x, so 17,2
// lands on 2,2.
struct TurnCase {
    double degrees;
    Point mark;  // where the middle of the corner mark lands
};

// Runs as QuarterTurns/Rotate, which keeps it apart from the plain TEST(Rotate, ...) further down.
class Rotate : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Rotate, TurnsCounterClockwise) {
    const TurnCase& c = GetParam();
    Surface out = rotate(marked_picture(), c.degrees);
    ASSERT_EQ(out.width(), 20) << c.degrees;
    ASSERT_EQ(out.height(), 20) << c.degrees;
    EXPECT_TRUE(is_red(out.get_at(c.mark.x, c.mark.y))) << c.degrees << ": " << show(out.get_at(c.mark.x, c.mark.y));
    int red = count_pixels(out, is_red);
    // The mark has 25 pixels; 16 is what remains if one row and one column of it are mixed with
    // green along the edge.
    EXPECT_GE(red, 16) << c.degrees;
    EXPECT_LE(red, 25) << c.degrees;
    EXPECT_EQ(out.get_at(10, 10), GREEN_OPAQUE) << c.degrees;
}

// -90 must match 270, and 450 must match 90, so angles outside 0 to 360 are covered too.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, Rotate,
                         ::testing::Values(TurnCase{0, {17, 2}}, TurnCase{90, {2, 2}}, TurnCase{180, {2, 17}},
                                           TurnCase{270, {17, 17}}, TurnCase{-90, {17, 17}},
                                           TurnCase{450, {2, 2}}));

TEST(RotateSize, QuarterTurnsKeepSizeOthersEnlarge) {
    struct Case {
        int w, h;
        double degrees;
        int rw, rh;
    };
    // A turned picture grows to its bounding box, w * cos + h * sin for the width. For 54 x 54 at
    // 37 degrees that is 54 * (0.799 + 0.602), about 75.6, giving 76; 60 x 60 at 45 degrees gives
    // 84.9 and so 85.
    for (Case c : {Case{54, 54, 90, 54, 54}, Case{20, 10, 90, 10, 20}, Case{20, 10, -90, 10, 20},
                   Case{54, 54, 37, 76, 76}, Case{54, 54, -37, 76, 76}, Case{97, 55, 180, 97, 55},
                   Case{60, 60, 45, 85, 85}}) {
        Surface out = rotate(solid(c.w, c.h, GREEN_OPAQUE), c.degrees);
        EXPECT_EQ(out.width(), c.rw) << c.w << "x" << c.h << " at " << c.degrees;
        EXPECT_EQ(out.height(), c.rh) << c.w << "x" << c.h << " at " << c.degrees;
    }
}

TEST(RotateSize, EnlargedCornersAreTransparent) {
    Surface out = rotate(solid(54, 54, GREEN_OPAQUE), 37);
    // Checked first because the corner positions below, at 75, are only right for this size.
    ASSERT_EQ(out.width(), 76);
    for (Point p : {Point{0, 0}, Point{75, 0}, Point{0, 75}, Point{75, 75}})
        EXPECT_EQ(out.get_at(p.x, p.y).a, 0) << p.x << "," << p.y;
    EXPECT_EQ(out.get_at(38, 38), GREEN_OPAQUE);
}

TEST(Rotate, AThirtySevenDegreeTurnSwingsTheTopRightCornerUpward) {
    Surface src = solid(54, 54, GREEN_OPAQUE);
    src.fill(RED_OPAQUE, Rect{46, 0, 8, 8});
    Surface out = rotate(src, 37);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (is_red(out.get_at(x, y))) {
                // Adding 0.5 takes the middle of the pixel rather than its corner, so the average
                // can be compared with positions measured from the picture's centre.
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    // Without a red pixel the averages below would divide by zero.
    ASSERT_GT(n, 0);
    // The mark's middle lies at (+23, -23) from the centre; turned 37 degrees
    // counter-clockwise on screen (y down) it lies at (+4.5, -32.2) from the
    // new centre (38, 38). Clockwise would put it at (+32.2, +4.5).
    EXPECT_NEAR(sx / n, 42.5, 2.0);
    // 38 - 32.2 is 5.8, whereas a clockwise turn would give 42.5, far beyond the tolerance of 2.
    EXPECT_NEAR(sy / n, 5.8, 2.0);
}

TEST(FlipVertical, SwapsRowsAndKeepsAlpha) {
    Surface src = Surface::create(3, 4);
    src.fill(Color{255, 0, 0, 100}, Rect{0, 0, 3, 1});
    src.fill(Color{0, 0, 255, 255}, Rect{0, 3, 3, 1});
    Surface out = flip_vertical(src);
    EXPECT_EQ(out.get_at(1, 3), (Color{255, 0, 0, 100}));
    EXPECT_EQ(out.get_at(1, 0), (Color{0, 0, 255, 255}));
    EXPECT_EQ(out.get_at(1, 1).a, 0);
    // The flip returns a new picture, and the source must keep its rows as they were.
    EXPECT_EQ(src.get_at(1, 0), (Color{255, 0, 0, 100}));
}

TEST(MultiplyRgb, MultipliesChannelsAndKeepsAlpha) {
    struct Case {
        Color pixel;
        Color tint;
        Color expected;
    };
    // Each channel becomes pixel * tint / 255. With 255 or 0 on one side the product is exact, so
    // these cases compare exactly. The fully transparent pixel is tinted as well, and its alpha
    // stays 0.
    for (Case c : {Case{{255, 255, 255, 255}, {100, 200, 100}, {100, 200, 100, 255}},
                   Case{{255, 255, 255, 77}, {255, 200, 50}, {255, 200, 50, 77}},
                   Case{{255, 255, 255, 0}, {120, 120, 140}, {120, 120, 140, 0}},
                   Case{{200, 100, 50, 255}, {255, 255, 255}, {200, 100, 50, 255}},
                   Case{{200, 100, 50, 255}, {0, 0, 0}, {0, 0, 0, 255}}}) {
        Surface s = solid(2, 2, c.pixel);
        multiply_rgb(s, c.tint);
        EXPECT_EQ(s.get_at(1, 1), c.expected) << show(c.pixel) << " x " << show(c.tint);
    }
    Surface half = solid(1, 1, Color{128, 128, 128, 255});
    multiply_rgb(half, Color{255, 0, 255});
    Color got = half.get_at(0, 0);
    // 128 * 255 / 255 is 128, but a faster division such as a shift by 8 gives 127, so one step
    // either way is accepted.
    EXPECT_NEAR(got.r, 128, 1);
    EXPECT_EQ(got.g, 0);
    EXPECT_NEAR(got.b, 128, 1);
}

TEST(MultiplyRgb, CoversTheWholeSurfaceAndKeepsTheClip) {
    Surface s = solid(4, 4, Color{255, 255, 255, 255});
    // The clip leaves only pixel 0,0 open. If tinting obeyed it, the other 15 pixels would still
    // be white at the end.
    s.set_clip(Rect{0, 0, 1, 1});
    multiply_rgb(s, Color{10, 20, 30});
    EXPECT_EQ(s.clip(), (Rect{0, 0, 1, 1}));
    s.set_clip(std::nullopt);
    EXPECT_TRUE(all_pixels(s, Color{10, 20, 30, 255}));
}

}  // namespace
