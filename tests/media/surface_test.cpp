/*
 * Checks the drawing surface: filling, blending, whole-surface alpha, clipping, copies and views
 * into another surface. Each test draws on small plain surfaces and reads single pixels back or
 * counts colours. Fills and replacing blits store alpha as given, while ordinary blits blend by
 * it. A copy has pixels of its own, whereas a subsurface shares its parent's, so drawing on either
 * shows in both. An empty surface accepts calls and does nothing.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "media/surface.hpp"
#include "media/test_pictures.hpp"

namespace {

constexpr Color BLACK{0, 0, 0, 255};

// Compares all four channels, alpha too. The subtraction is done in int, so a darker first colour
// gives a negative difference and does not wrap.
bool near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

TEST(Surface, CreateIsTransparentWithAlphaChannel) {
    Surface s = Surface::create(5, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s.width(), 5);
    EXPECT_EQ(s.height(), 3);
    EXPECT_TRUE(s.has_alpha_channel());
    EXPECT_EQ(count_pixels(s, [](Color c) { return c.a == 0; }), 15);
}

TEST(Surface, FillWritesColourAndAlphaWithoutBlending) {
    Surface s = solid(4, 4, Color{255, 0, 0, 255});
    // A blended fill would leave some of the red and keep the surface opaque.
    s.fill(Color{0, 0, 255, 100});
    EXPECT_TRUE(all_pixels(s, Color{0, 0, 255, 100}));

    // Alpha 0 must be written as well, together with the colour beneath it, though nothing of it
    // would be visible.
    s.fill(Color{10, 20, 30, 0}, Rect{1, 1, 2, 2});
    EXPECT_EQ(s.get_at(1, 1), (Color{10, 20, 30, 0}));
    EXPECT_EQ(s.get_at(2, 2), (Color{10, 20, 30, 0}));
    EXPECT_EQ(s.get_at(0, 0), (Color{0, 0, 255, 100}));
    EXPECT_EQ(s.get_at(3, 3), (Color{0, 0, 255, 100}));
}

TEST(Surface, BlitBlendsByPerPixelAlpha) {
    struct Case {
        int alpha;
        int expected;
        int tolerance;
    };
    // Alpha 0 and 255 are exact; in between the blend is close to ideal.
    for (Case c : {Case{0, 0, 0}, Case{255, 255, 0}, Case{128, 128, 2}, Case{64, 64, 2}}) {
        Surface dst = solid(3, 3, BLACK);
        dst.blit(solid(3, 3, Color{255, 255, 255, static_cast<std::uint8_t>(c.alpha)}), 0, 0);
        Color got = dst.get_at(1, 1);
        EXPECT_NEAR(got.r, c.expected, c.tolerance) << "alpha " << c.alpha;
        EXPECT_EQ(got.r, got.g);
        EXPECT_EQ(got.r, got.b);
    }
}

TEST(Surface, WholeSurfaceAlphaScalesTheBlendAndCanBeCleared) {
    Surface src = solid(2, 2, WHITE_OPAQUE);
    src.set_alpha(128);
    EXPECT_EQ(src.alpha(), 128);
    Surface dst = solid(2, 2, BLACK);
    dst.blit(src, 0, 0);
    EXPECT_TRUE(near(dst.get_at(0, 0), Color{128, 128, 128, 255}, 3)) << show(dst.get_at(0, 0));

    src.set_alpha(0);
    Surface untouched = solid(2, 2, BLACK);
    untouched.blit(src, 0, 0);
    EXPECT_EQ(untouched.get_at(0, 0), BLACK);

    // Clearing it draws the picture fully again: the alpha does not stick
    // to the pixels or to an earlier blit.
    src.set_alpha(std::nullopt);
    EXPECT_FALSE(src.alpha().has_value());
    Surface full = solid(2, 2, BLACK);
    full.blit(src, 0, 0);
    EXPECT_EQ(full.get_at(0, 0), WHITE_OPAQUE);
    EXPECT_EQ(src.get_at(0, 0), WHITE_OPAQUE);
}

TEST(Surface, WholeSurfaceAlphaCombinesWithPerPixelAlpha) {
    Surface src = solid(2, 2, Color{255, 255, 255, 128});
    src.set_alpha(128);
    Surface dst = solid(2, 2, BLACK);
    dst.blit(src, 0, 0);
    // The two alphas multiply: 255 * (128 / 255) * (128 / 255) is about 64.
    EXPECT_NEAR(dst.get_at(0, 0).r, 64, 3);
}

TEST(Surface, SetAlphaClampsToByteRange) {
    Surface s = Surface::create(1, 1);
    s.set_alpha(300);
    EXPECT_EQ(s.alpha(), 255);
    s.set_alpha(-4);
    EXPECT_EQ(s.alpha(), 0);
}

TEST(Surface, ClipRestrictsFillsBlitsAndPixelWrites) {
    Surface s = solid(10, 10, BLACK);
    // Covers columns 2 to 5 and rows 3 to 7, which is 4 * 5 = 20 pixels.
    s.set_clip(Rect{2, 3, 4, 5});
    EXPECT_EQ(s.clip(), (Rect{2, 3, 4, 5}));
    s.fill(Color{255, 0, 0, 255});
    s.blit(solid(10, 10, Color{0, 255, 0, 255}), 0, 0);
    // Lies outside the clip, so the write must be dropped; otherwise only 79 black pixels would be
    // counted below.
    s.set_at(0, 0, WHITE_OPAQUE);
    // Clearing the clip brings back the whole surface, as the next check shows.
    s.set_clip(std::nullopt);
    EXPECT_EQ(s.clip(), s.rect());

    EXPECT_EQ(count_colour(s, Color{0, 255, 0, 255}), 20);
    EXPECT_EQ(count_colour(s, BLACK), 80);
    EXPECT_EQ(s.get_at(2, 3), (Color{0, 255, 0, 255}));
    EXPECT_EQ(s.get_at(5, 7), (Color{0, 255, 0, 255}));
    EXPECT_EQ(s.get_at(6, 7), BLACK);
    EXPECT_EQ(s.get_at(5, 8), BLACK);
}

TEST(Surface, BlitOfAnAreaAndAtNegativePositions) {
    Surface src = Surface::create(4, 4);
    src.fill(Color{255, 0, 0, 255}, Rect{0, 0, 2, 4});
    src.fill(Color{0, 0, 255, 255}, Rect{2, 0, 2, 4});
    Surface dst = solid(6, 6, BLACK);
    // The area picks the upper half of the blue columns, so 2 * 2 pixels arrive and no red ones.
    dst.blit(src, 1, 1, Rect{2, 0, 2, 2});
    EXPECT_EQ(count_colour(dst, Color{0, 0, 255, 255}), 4);
    EXPECT_EQ(dst.get_at(1, 1), (Color{0, 0, 255, 255}));
    EXPECT_EQ(dst.get_at(2, 2), (Color{0, 0, 255, 255}));
    EXPECT_EQ(count_colour(dst, Color{255, 0, 0, 255}), 0);

    Surface edge = solid(6, 6, BLACK);
    // Two columns and three rows fall off the edge. What remains is row 3 of the blue columns, two
    // pixels, and the red half is gone entirely.
    edge.blit(src, -2, -3);
    EXPECT_EQ(count_colour(edge, Color{0, 0, 255, 255}), 2);
    EXPECT_EQ(count_colour(edge, Color{255, 0, 0, 255}), 0);
}

TEST(Surface, BlitReplaceCopiesAlpha) {
    Surface dst = solid(3, 3, WHITE_OPAQUE);
    // Blending would have left an opaque, nearly white pixel; here alpha 40 itself must arrive.
    dst.blit_replace(solid(2, 2, Color{10, 20, 30, 40}), 1, 1);
    EXPECT_EQ(dst.get_at(1, 1), (Color{10, 20, 30, 40}));
    EXPECT_EQ(dst.get_at(2, 2), (Color{10, 20, 30, 40}));
    EXPECT_EQ(dst.get_at(0, 0), WHITE_OPAQUE);
}

TEST(Surface, CopyIsIndependentAndKeepsWholeAlpha) {
    Surface a = solid(3, 2, Color{1, 2, 3, 4});
    a.set_alpha(77);
    Surface b = a.copy();
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(b.alpha(), 77);
    EXPECT_EQ(b.get_at(2, 1), (Color{1, 2, 3, 4}));
    // Painting the copy must not reach the original, which is read again below.
    b.fill(WHITE_OPAQUE);
    EXPECT_EQ(a.get_at(0, 0), (Color{1, 2, 3, 4}));
}

TEST(Surface, SubsurfaceDrawsIntoItsParentAtAnOffset) {
    Surface parent = Surface::create(10, 10);
    Surface sub = parent.subsurface(Rect{3, 4, 4, 5});
    ASSERT_TRUE(sub);
    // A view counts from its own corner, not from its place in the parent.
    EXPECT_EQ(sub.rect(), (Rect{0, 0, 4, 5}));

    sub.fill(Color{255, 0, 0, 255}, Rect{0, 0, 2, 1});
    // View position (3, 4) is parent position (3 + 3, 4 + 4) = (6, 8), the view's last pixel.
    sub.blit(solid(1, 1, Color{0, 255, 0, 255}), 3, 4);
    sub.set_at(1, 2, Color{0, 0, 255, 255});

    EXPECT_EQ(parent.get_at(3, 4), (Color{255, 0, 0, 255}));
    EXPECT_EQ(parent.get_at(4, 4), (Color{255, 0, 0, 255}));
    EXPECT_EQ(parent.get_at(6, 8), (Color{0, 255, 0, 255}));
    EXPECT_EQ(parent.get_at(4, 6), (Color{0, 0, 255, 255}));
    // Two pixels from the fill, one from the blit and one from set_at; any more would mean that
    // something landed elsewhere.
    EXPECT_EQ(count_pixels(parent, [](Color c) { return c.a != 0; }), 4);

    // Drawing past the view's edge stays inside the view.
    sub.fill(WHITE_OPAQUE, Rect{2, 2, 50, 50});
    // The column just right of the view, which covers parent columns 3 to 6. The next check looks
    // at the row just below it.
    EXPECT_EQ(parent.get_at(7, 6), (Color{0, 0, 0, 0}));
    EXPECT_EQ(parent.get_at(3, 9), (Color{0, 0, 0, 0}));
    EXPECT_EQ(parent.get_at(6, 8), WHITE_OPAQUE);

    // And what the parent holds shows through the view.
    parent.set_at(5, 5, Color{9, 9, 9, 255});
    EXPECT_EQ(sub.get_at(2, 1), (Color{9, 9, 9, 255}));
}

TEST(Surface, SubsurfaceIsClippedToItsParentAndKeepsItAlive) {
    Surface sub;
    {
        Surface parent = solid(10, 10, BLACK);
        // Only columns 8 and 9 and rows 7 to 9 exist in the parent, so the view shrinks to 2 x 3.
        sub = parent.subsurface(Rect{8, 7, 5, 5});
        Surface nested = sub.subsurface(Rect{1, 1, 1, 1});
        nested.fill(WHITE_OPAQUE);
        // Offsets add up through nested views: (8, 7) plus (1, 1) gives (9, 8).
        EXPECT_EQ(parent.get_at(9, 8), WHITE_OPAQUE);
    }
    EXPECT_EQ(sub.width(), 2);
    EXPECT_EQ(sub.height(), 3);
    // The parent handle is gone; the pixels must still be there.
    sub.fill(Color{1, 2, 3, 255});
    EXPECT_EQ(sub.get_at(1, 2), (Color{1, 2, 3, 255}));
}

// A default-made surface has no pixels and tests as false. Drawing on it, copying it and drawing
// it elsewhere must all pass without effect, so callers need no check of their own.
TEST(Surface, EmptySurfaceIgnoresEverything) {
    Surface empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.width(), 0);
    empty.fill(WHITE_OPAQUE);
    empty.blit(solid(2, 2, WHITE_OPAQUE), 0, 0);
    empty.set_at(0, 0, WHITE_OPAQUE);
    EXPECT_FALSE(empty.copy());
    Surface dst = solid(2, 2, BLACK);
    dst.blit(empty, 0, 0);
    EXPECT_EQ(dst.get_at(0, 0), BLACK);
}

}  // namespace
