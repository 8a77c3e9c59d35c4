/*
 * Checks picture loading with its placeholder, the enlarging of hovered pictures, the darkening
 * overlay and text drawn in the system font. Pictures are made on the spot, as files in a
 * temporary directory or as plain surfaces, and the results are judged by size and by pixels read
 * back. The text tests measure the box of drawn pixels, so they do not depend on the exact shape
 * of the letters. The last test changes a process-wide environment variable and has to put it back
 * for whatever runs after it.
 */
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "content/world.hpp"
#include "media/color.hpp"
#include "media/pictures.hpp"
#include "media/system_font.hpp"
#include "media/test_pictures.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr Color PLACEHOLDER{200, 50, 200, 180};

// The last two fields are the size expected back: the requested one, or 64 x 64 when none was
// asked for.
struct PlaceholderCase {
    const char* name;
    bool broken_file;  // a file that is no picture, else no file at all
    std::optional<Size> size;
    bool pixel_art;
    int w, h;
};

class LoadImgPlaceholder : public ::testing::TestWithParam<PlaceholderCase> {};

// A missing or unreadable file must still give a usable surface, so callers have something to
// draw.
TEST_P(LoadImgPlaceholder, IsTranslucentMagentaOfTheRequestedSize) {
    const PlaceholderCase& c = GetParam();
    TempDir dir;
    // For the other cases the directory stays empty and the path names no file.
    if (c.broken_file) write_garbage(dir / "pic.png");
    Surface img = load_img(dir / "pic.png", c.size, c.pixel_art);
    ASSERT_TRUE(img) << c.name;
    EXPECT_EQ(img.width(), c.w) << c.name;
    EXPECT_EQ(img.height(), c.h) << c.name;
    EXPECT_TRUE(img.has_alpha_channel()) << c.name;
    EXPECT_TRUE(all_pixels(img, PLACEHOLDER)) << c.name << ": " << show(img.get_at(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadImgPlaceholder,
    ::testing::Values(PlaceholderCase{"missing at 128", false, Size{128, 128}, false, 128, 128},
                      PlaceholderCase{"missing without size", false, std::nullopt, false, 64, 64},
                      PlaceholderCase{"missing pixel art", false, Size{708, 72}, true, 708, 72},
                      PlaceholderCase{"broken at 60 x 16", true, Size{60, 16}, false, 60, 16},
                      PlaceholderCase{"broken without size", true, std::nullopt, false, 64, 64}));

TEST(LoadImg, AGivenSizeStretchesIgnoringTheAspect) {
    TempDir dir;
    // One colour throughout, so the smooth and the nearest stretch must both return it unchanged;
    // a filter that darkened the borders would show. The 2:1 shape makes the square target a real
    // distortion.
    write_png(dir / "wide.png", 100, 50, Color{20, 120, 220, 255});
    for (bool pixel_art : {false, true}) {
        Surface img = load_img(dir / "wide.png", Size{128, 128}, pixel_art);
        EXPECT_EQ(img.width(), 128);
        EXPECT_EQ(img.height(), 128);
        EXPECT_TRUE(all_pixels(img, Color{20, 120, 220, 255})) << "pixel art " << pixel_art;
    }
}

TEST(LoadImg, WithoutSizeKeepsThePictureAndItsAlpha) {
    TempDir dir;
    Surface pic = solid(100, 50, Color{20, 120, 220, 255});
    // The fill stores alpha 90 as it is, without blending, which gives the file a translucent
    // corner to carry through saving and loading.
    pic.fill(Color{250, 10, 10, 90}, Rect{0, 0, 10, 10});
    write_png(dir / "pic.png", pic);
    Surface img = load_img(dir / "pic.png");
    EXPECT_EQ(img.width(), 100);
    EXPECT_EQ(img.height(), 50);
    EXPECT_TRUE(img.has_alpha_channel());
    EXPECT_EQ(img.get_at(3, 3), (Color{250, 10, 10, 90}));
    EXPECT_EQ(img.get_at(50, 25), (Color{20, 120, 220, 255}));
}

TEST(LoadImg, PixelArtTakesTheNearestPixel) {
    TempDir dir;
    Surface checker = Surface::create(2, 2);
    checker.set_at(0, 0, Color{255, 0, 0, 255});
    checker.set_at(1, 0, Color{0, 255, 0, 255});
    checker.set_at(0, 1, Color{0, 0, 255, 255});
    checker.set_at(1, 1, WHITE_OPAQUE);
    write_png(dir / "checker.png", checker);
    // Each of the four pixels grows to a block of 4 x 3, hence the counts of 12. The borders lie
    // between columns 3 and 4 and between rows 2 and 3, and the probes below sit right beside
    // them.
    Surface img = load_img(dir / "checker.png", Size{8, 6}, true);
    ASSERT_EQ(img.width(), 8);
    ASSERT_EQ(img.height(), 6);
    EXPECT_EQ(count_colour(img, Color{255, 0, 0, 255}), 12);
    EXPECT_EQ(count_colour(img, WHITE_OPAQUE), 12);
    EXPECT_EQ(img.get_at(3, 2), (Color{255, 0, 0, 255}));
    EXPECT_EQ(img.get_at(4, 2), (Color{0, 255, 0, 255}));
    EXPECT_EQ(img.get_at(3, 3), (Color{0, 0, 255, 255}));
}

// Describes a square picture; the expected side applies to both width and height.
struct HoverCase {
    int size;
    bool hovered;
    double factor;
    int expected;
};

TEST(HoverScale, SizeIsTheFactorTimesTheSideTruncated) {
    // 64 * 1.15 is 73.6 and must give 73, where rounding would give 74; likewise 128 * 1.06 =
    // 135.68 gives 135. Without hovering the factor has no effect.
    for (HoverCase c : {HoverCase{64, true, 1.15, 73}, HoverCase{28, true, 1.1, 30}, HoverCase{128, true, 1.06, 135},
                        HoverCase{56, true, 1.06, 59}, HoverCase{64, false, 1.15, 64}, HoverCase{128, false, 1.06, 128}}) {
        Surface img = solid(c.size, c.size, Color{40, 80, 120, 255});
        Surface out = hover_scale(img, c.hovered, c.factor);
        EXPECT_EQ(out.width(), c.expected) << c.size << " at " << c.factor << " hovered " << c.hovered;
        EXPECT_EQ(out.height(), c.expected) << c.size << " at " << c.factor << " hovered " << c.hovered;
        EXPECT_TRUE(all_pixels(out, Color{40, 80, 120, 255}));
    }
    // The default factor is 1.06.
    EXPECT_EQ(hover_scale(solid(128, 128, WHITE_OPAQUE), true).width(), 135);
}

TEST(HoverScale, UnhoveredGivesANewPictureAndLeavesTheOriginal) {
    Surface img = solid(28, 20, Color{40, 80, 120, 200});
    Surface out = hover_scale(img, false, 1.1);
    ASSERT_TRUE(out);
    // The underlying SDL surfaces must differ even though the size is unchanged.
    EXPECT_NE(out.sdl(), img.sdl());
    EXPECT_EQ(out.width(), 28);
    EXPECT_EQ(out.height(), 20);
    // Painting over the result would show in the original if the two shared pixels.
    out.fill(WHITE_OPAQUE);
    EXPECT_TRUE(all_pixels(img, Color{40, 80, 120, 200}));
    Surface hovered = hover_scale(img, true, 1.1);
    // Each side is scaled on its own: 28 * 1.1 = 30.8 is cut to 30, and 20 * 1.1 gives 22.
    EXPECT_EQ(hovered.width(), 30);
    EXPECT_EQ(hovered.height(), 22);
    EXPECT_EQ(img.width(), 28);
}

TEST(Overlay, AlphaZeroLeavesTheSurfaceAndFullAlphaBlackens) {
    struct Case {
        int alpha;
        int expected;
        int tolerance;
    };
    // Black at alpha a over white leaves 255 - a, so 120 gives 135 and 100 gives 155. The two ends
    // must be exact; between them the blend may be off by 2.
    for (Case c : {Case{0, 255, 0}, Case{255, 0, 0}, Case{120, 135, 2}, Case{100, 155, 2}}) {
        Surface s = solid(WIDTH, HEIGHT, WHITE_OPAQUE);
        // One pixel of another colour, to show that alpha 0 keeps the content and alpha 255 leaves
        // nothing of it.
        s.set_at(7, 9, Color{10, 200, 30, 255});
        overlay(s, c.alpha);
        Color got = s.get_at(640, 360);
        EXPECT_NEAR(got.r, c.expected, c.tolerance) << "alpha " << c.alpha;
        EXPECT_EQ(got.r, got.g);
        EXPECT_EQ(got.r, got.b);
        EXPECT_EQ(s.get_at(WIDTH - 1, HEIGHT - 1), got) << "alpha " << c.alpha;
        if (c.alpha == 0) {
            EXPECT_EQ(s.get_at(7, 9), (Color{10, 200, 30, 255}));
        } else if (c.alpha == 255) {
            EXPECT_EQ(s.get_at(7, 9), (Color{0, 0, 0, 255}));
        }
    }
    // The default darkens like 120.
    Surface d = solid(4, 4, WHITE_OPAQUE);
    overlay(d);
    EXPECT_NEAR(d.get_at(0, 0).r, 135, 2);
}

// The dark layer is WIDTH x HEIGHT from the top left corner. On a larger surface the rest keeps
// its colour, and on a smaller one the layer is cut off at the edges.
TEST(Overlay, TheLayerHasTheWindowsSizeWhateverTheSurface) {
    Surface big = solid(WIDTH + 20, HEIGHT + 30, WHITE_OPAQUE);
    overlay(big, 255);
    EXPECT_EQ(big.get_at(WIDTH - 1, HEIGHT - 1), (Color{0, 0, 0, 255}));
    EXPECT_EQ(big.get_at(WIDTH, 10), WHITE_OPAQUE);
    EXPECT_EQ(big.get_at(10, HEIGHT), WHITE_OPAQUE);

    Surface small = solid(30, 20, WHITE_OPAQUE);
    overlay(small, 255);
    EXPECT_TRUE(all_pixels(small, Color{0, 0, 0, 255}));
}

// Text drawing needs the system font that the set-up installs.
class DrawTextSys : public ::testing::Test {
protected:
    SystemFont font;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can count
    // on a font.
    void SetUp() override { ASSERT_FALSE(font.file().empty()) << "no system font found"; }
};

TEST_F(DrawTextSys, MidrightEndsAtTheGivenXWhateverTheLength) {
    // Set by the first text and then used as the reference for the longer ones.
    std::optional<int> right_ink;
    for (const char* text : {"x", "xx", "Level 12 x", "A rather longer line of text ending in x"}) {
        Surface s = Surface::create(WIDTH, 60);
        draw_text_sys(font, s, text, 18, WHITE, 1230, 30, Anchor::MidRight);
        Rect ink = ink_box(s);
        ASSERT_GT(ink.w, 0) << text;
        // right() is one past the last drawn column, so ink in column 1229 still passes.
        EXPECT_LE(ink.right(), 1230) << text;
        // The same last letter ends at the same column, however long the text.
        if (!right_ink) right_ink = ink.right();
        EXPECT_EQ(ink.right(), *right_ink) << text;
    }
    // The letter may leave a small gap at its right side, here 4 pixels at most.
    EXPECT_GE(*right_ink, 1226);
}

TEST_F(DrawTextSys, AnchorsPlaceTheTextsRectangle) {
    struct Case {
        Anchor anchor;
        const char* name;
        int left;  // where the text's left edge lands for a text w wide
    };
    const std::string text = "Settings 42";
    Surface rendered = font.render(text, 13, WHITE);
    ASSERT_TRUE(rendered);
    const int w = rendered.width(), h = rendered.height();
    // Where the ink lies inside the rendered picture, margins included. Moving this box by the
    // expected corner gives the box to find on the surface, whatever the font's margins are.
    const Rect ink_alone = ink_box(rendered);
    for (Case c : {Case{Anchor::Center, "center", 400 - w / 2}, Case{Anchor::MidLeft, "midleft", 400},
                   Case{Anchor::MidRight, "midright", 400 - w}}) {
        // A new surface is fully transparent, so the only ink on it is the text's.
        Surface s = Surface::create(800, 100);
        draw_text_sys(font, s, text, 13, WHITE, 400, 51, c.anchor);
        EXPECT_EQ(ink_box(s), ink_alone.move(c.left, 51 - h / 2)) << c.name;
    }
}

TEST_F(DrawTextSys, DrawsInTheGivenColourWithALineHighPicture) {
    Surface rendered = font.render("Hello", 13, Color{255, 200, 50});
    ASSERT_TRUE(rendered);
    // The font's line at size 13 is 16 pixels.
    EXPECT_EQ(rendered.height(), 16);
    EXPECT_GT(count_pixels(rendered, [](Color c) { return c == Color{255, 200, 50, 255}; }), 0);
    // Smoothed letter edges may vary in alpha only; any visible pixel must keep the exact text
    // colour, or the edges would show a fringe.
    EXPECT_EQ(count_pixels(rendered, [](Color c) { return c.a != 0 && (c.r != 255 || c.g != 200 || c.b != 50); }),
              0);
}

TEST_F(DrawTextSys, EmptyTextDrawsNothing) {
    Surface s = Surface::create(100, 100);
    draw_text_sys(font, s, "", 14, WHITE, 50, 50);
    EXPECT_EQ(ink_box(s), Rect{});
}

// Without any font on the system, drawing text is silently nothing.
TEST(DrawTextSysWithoutFonts, NothingFails) {
    TempDir dir;
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // fontconfig reads it.
        std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    const char* old = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the string that getenv returned. After that, the
    // pointer serves only to tell whether the variable was set at all.
    std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    {
        // Made after the variable is set, so that its search sees the empty configuration, and
        // destroyed before the variable is restored.
        SystemFont font;
        EXPECT_TRUE(font.file().empty()) << font.file();
        Surface s = Surface::create(200, 50);
        draw_text_sys(font, s, "Hello", 13, WHITE, 100, 25, Anchor::MidRight);
        EXPECT_EQ(ink_box(s), Rect{});
        EXPECT_FALSE(font.render("Hello", 13, WHITE));
    }
    // A variable that was unset has to be removed again; setting it to an empty string would be a
    // different state.
    if (old)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
}

}  // namespace
