#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/draw.hpp"
#include "media/test_pictures.hpp"

namespace {

// The reference for every fast path here: a layer filled with the colour,
// composited exactly.
void blit_filled_layer(Surface& dst, Rect r, Color c) {
    Surface layer = Surface::create(r.w, r.h);
    layer.fill(c);
    composite(dst, layer, r.x, r.y);
}

// Differences in red, green and blue; an opaque target has no alpha to compare.
int colour_differences(const Surface& a, const Surface& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.get_at(x, y), q = b.get_at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || (a.has_alpha_channel() && p.a != q.a)) ++n;
        }
    return n;
}

// A target whose rows are all alike: pixel x holds x in red, 255 - x in
// green and x ^ 0x5a in blue (and x ^ 0xa5 in alpha when it has alpha).
void paint_ramp(Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            int v = x & 0xFF;
            s.set_at(x, y, Color{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v),
                                 static_cast<std::uint8_t>(v ^ 0x5a), static_cast<std::uint8_t>(v ^ 0xa5)});
        }
}

Color colour_for_row(int s, int a) {
    return Color{static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(255 - s), static_cast<std::uint8_t>(s ^ 0x33),
                 static_cast<std::uint8_t>(a)};
}

// Every source value against every target value in every channel, at every
// alpha: row s of the target takes colour s, and the ramp gives each row all
// target values.
TEST(BlendFill, EqualsExactCompositingForEveryValueAndAlpha) {
    for (bool opaque_target : {true, false}) {
        SCOPED_TRACE(opaque_target ? "opaque target" : "target with alpha");
        Surface fast = opaque_target ? Surface::create_opaque(256, 256) : Surface::create(256, 256);
        Surface reference = opaque_target ? Surface::create_opaque(256, 256) : Surface::create(256, 256);
        for (int a = 0; a < 256; a += opaque_target ? 1 : 5) {
            paint_ramp(fast);
            paint_ramp(reference);
            for (int s = 0; s < 256; ++s) {
                blend_fill(fast, Rect{0, s, 256, 1}, colour_for_row(s, a));
                blit_filled_layer(reference, Rect{0, s, 256, 1}, colour_for_row(s, a));
            }
            ASSERT_EQ(colour_differences(fast, reference), 0) << "alpha " << a;
        }
    }
}

TEST(BlendFill, KeepsToTheRectangleTheClipAndTheSurface) {
    struct Case {
        Rect r;
        std::optional<Rect> clip;
    };
    const Case cases[] = {
        {Rect{3, 2, 7, 5}, std::nullopt},          // an odd width: the tail after groups of four
        {Rect{-4, -3, 10, 8}, std::nullopt},       // partly off the surface
        {Rect{0, 0, 40, 30}, Rect{5, 6, 9, 11}},   // cut by the clip
        {Rect{30, 20, 50, 50}, std::nullopt},      // cut at the far edges
        {Rect{50, 50, 5, 5}, std::nullopt},        // entirely outside
        {Rect{4, 4, 0, 9}, std::nullopt},          // empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.r));
        Surface fast = Surface::create_opaque(40, 30);
        Surface reference = Surface::create_opaque(40, 30);
        paint_ramp(fast);
        paint_ramp(reference);
        fast.set_clip(c.clip);
        reference.set_clip(c.clip);
        blend_fill(fast, c.r, Color{220, 50, 50, 90});
        Rect visible = c.r.clip(reference.clip());
        if (visible.w > 0 && visible.h > 0) blit_filled_layer(reference, visible, Color{220, 50, 50, 90});
        EXPECT_EQ(colour_differences(fast, reference), 0);
        // The clip is left as it was.
        EXPECT_EQ(fast.clip(), reference.clip());
    }
}

TEST(BlendFill, AlphaZeroLeavesTheTargetAndOpaqueCovers) {
    Surface s = solid(4, 4, Color{9, 8, 7, 255});
    blend_fill(s, s.rect(), Color{200, 100, 0, 0});
    EXPECT_TRUE(all_pixels(s, Color{9, 8, 7, 255}));
    blend_fill(s, Rect{1, 1, 2, 2}, Color{200, 100, 0, 255});
    EXPECT_EQ(count_colour(s, Color{200, 100, 0, 255}), 4);
    EXPECT_EQ(s.get_at(0, 0), (Color{9, 8, 7, 255}));
}

// The trail's way of drawing a segment: a line on a fresh transparent layer
// the size of the target, blitted. blend_line must give the same pixels.
TEST(BlendLine, EqualsDrawingOnAFreshLayerAndBlittingIt) {
    struct Case {
        double x1, y1, x2, y2;
        int width;
        int alpha;
    };
    const Case cases[] = {
        {10.3, 12.8, 70.1, 40.6, 42, 229},  // a trail segment, wider than long
        {5, 5, 95, 55, 9, 128},             // a long diagonal
        {-30.5, 20.2, 40.7, -15.1, 42, 60}, // cut by two edges
        {50, 30, 50, 30, 42, 13},           // zero length: a square
        {2, 3, 90, 13, 1, 77},              // one pixel wide
        {80.9, 10.2, 81.4, 52.7, 6, 254},   // nearly vertical
        {0, 0, 0, 0, 42, 0},                // invisible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2) + " width " + std::to_string(c.width));
        for (bool clipped : {false, true}) {
            Surface fast = Surface::create_opaque(100, 60);
            Surface reference = Surface::create_opaque(100, 60);
            paint_ramp(fast);
            paint_ramp(reference);
            if (clipped) {
                fast.set_clip(Rect{20, 10, 50, 30});
                reference.set_clip(Rect{20, 10, 50, 30});
            }
            const Color colour{150, 150, 150, static_cast<std::uint8_t>(c.alpha)};
            blend_line(fast, c.x1, c.y1, c.x2, c.y2, colour, c.width);
            Surface layer = Surface::create(100, 60);
            draw_line(layer, c.x1, c.y1, c.x2, c.y2, colour, c.width);
            composite(reference, layer, 0, 0);
            EXPECT_EQ(colour_differences(fast, reference), 0) << (clipped ? "clipped" : "whole");
            if (c.alpha > 0 && !clipped) {
                EXPECT_GT(count_pixels(layer, [](Color p) { return p.a != 0; }), 0);
            }
        }
    }
}

TEST(OpaqueSurfaces, CreateOpaqueIsBlackWithoutAlpha) {
    Surface s = Surface::create_opaque(5, 3);
    EXPECT_EQ(s.width(), 5);
    EXPECT_EQ(s.height(), 3);
    EXPECT_FALSE(s.has_alpha_channel());
    EXPECT_TRUE(s.is_opaque());
    EXPECT_TRUE(all_pixels(s, Color{0, 0, 0, 255}));
}

TEST(OpaqueSurfaces, IsOpaqueLooksAtEveryPixel) {
    struct Case {
        const char* what;
        Color fill;
        std::optional<Color> one_pixel;
        bool opaque;
    };
    const Case cases[] = {
        {"opaque", Color{1, 2, 3, 255}, std::nullopt, true},
        {"transparent", Color{0, 0, 0, 0}, std::nullopt, false},
        {"one translucent pixel", Color{1, 2, 3, 255}, Color{1, 2, 3, 254}, false},
        {"one transparent pixel", Color{1, 2, 3, 255}, Color{1, 2, 3, 0}, false},
    };
    for (const Case& c : cases) {
        Surface s = solid(7, 5, c.fill);
        if (c.one_pixel) s.set_at(6, 4, *c.one_pixel);
        EXPECT_EQ(s.is_opaque(), c.opaque) << c.what;
    }
    EXPECT_FALSE(Surface{}.is_opaque());
}

TEST(OpaqueSurfaces, OpaqueCopyReplacesTheBlendOfAnOpaquePicture) {
    Surface picture = Surface::create(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            picture.set_at(x, y, Color{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), 99, 255});
    Surface copy = picture.opaque_copy();
    EXPECT_FALSE(copy.has_alpha_channel());
    Surface blended = Surface::create_opaque(10, 10);
    Surface copied = Surface::create_opaque(10, 10);
    paint_ramp(blended);
    paint_ramp(copied);
    blended.blit(picture, 3, 5);
    copied.blit_replace(copy, 3, 5);
    EXPECT_EQ(colour_differences(blended, copied), 0);
    EXPECT_EQ(copied.get_at(3 + 5, 5 + 3), (Color{200, 180, 99, 255}));
}

}  // namespace
