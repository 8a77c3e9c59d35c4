/*
 * Checks BitmapFont by writing small PNG glyphs, rendering text from them and reading the pixels
 * back. GlyphFolder supplies the pictures, and the tests add them before they construct the font
 * on that folder. Expected widths are sums of glyph widths, blank widths and the gaps between
 * neighbours, with fractions dropped at each step. The later tests cover tinting, the cache of
 * scaled glyphs, unreadable files, anchored drawing and UTF-8 decoding.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/world.hpp"
#include "media/color.hpp"
#include "media/test_pictures.hpp"
#include "support/temp_dir.hpp"
#include "text/bitmap_font.hpp"

namespace {

// Colour channels count as well as alpha when this is compared, so untouched pixels must be all
// zero.
constexpr Color TRANSPARENT{0, 0, 0, 0};

// A font folder whose glyph pictures a test writes one by one: each glyph is
// an opaque block of its own colour, so the layout can be read back.
class GlyphFolder {
public:
    std::filesystem::path dir() const { return tmp_.path() / "font"; }
    void add(char ch, int w, int h, Color c = Color{255, 255, 255, 255}) {
        // The percent sign is stored under a word; any other character names its own file.
        std::string file = ch == '%' ? "percent.png" : std::string(1, ch) + ".png";
        write_png(dir() / file, w, h, c);
    }

private:
    TempDir tmp_;
};

// The rows run from y0 up to but not including y1.
bool column_is(const Surface& s, int x, int y0, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
        if (s.get_at(x, y) != c) return false;
    return true;
}

// Looks at alpha alone, unlike column_is with TRANSPARENT.
bool column_transparent(const Surface& s, int x) {
    for (int y = 0; y < s.height(); ++y)
        if (s.get_at(x, y).a != 0) return false;
    return true;
}

// file_w and file_h are the size of the PNG, height is the text height asked for, and w and h are
// the size the scaled glyph must have.
struct GlyphCase {
    char ch;
    int file_w, file_h;
    int height;
    int w, h;
};

class GlyphSize : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphSize, FollowsTheNativeHeightAndTheFilesAspect) {
    const GlyphCase& c = GetParam();
    GlyphFolder glyphs;
    glyphs.add(c.ch, c.file_w, c.file_h);
    BitmapFont font(glyphs.dir());
    const Surface* g = font.get(static_cast<char32_t>(c.ch), c.height, WHITE);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width(), c.w);
    EXPECT_EQ(g->height(), c.h);
}

// The height is found first and cut to a whole number, then the width follows from that cut
// height. For 's' at 52, 89 * 52 / 86 gives 53, and 60 * 53 / 89 gives 35; the uncut height would
// have given 36. For 'b' at 23 the height is 22, so the width is 60 * 22 / 86, cut to 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphSize,
    ::testing::Values(GlyphCase{'a', 70, 87, 20, 16, 20}, GlyphCase{'b', 60, 86, 20, 13, 20},
                      // Quotient first: 86 * (23 / 86) falls just below 23.
                      GlyphCase{'b', 60, 86, 23, 15, 22},
                      // The table, not the file, decides the height.
                      GlyphCase{'1', 40, 86, 20, 4, 10}, GlyphCase{'1', 40, 43, 20, 9, 10},
                      GlyphCase{'0', 46, 46, 20, 10, 10}, GlyphCase{'%', 50, 48, 20, 11, 11},
                      GlyphCase{'o', 80, 89, 32, 29, 33}, GlyphCase{'s', 60, 89, 52, 35, 53},
                      // At least one pixel each way.
                      GlyphCase{'i', 2, 86, 12, 1, 12}, GlyphCase{'b', 60, 86, 1, 1, 1}));

TEST(BitmapFont, TwoLettersAndASpace) {
    GlyphFolder glyphs;
    glyphs.add('a', 70, 87, Color{255, 0, 0, 255});
    glyphs.add('b', 60, 86, Color{0, 0, 255, 255});
    BitmapFont font(glyphs.dir());
    Surface s = font.render_surf("a b", 20, WHITE);
    // 16 for "a", 10 for the space and 13 for "b", plus two gaps of 1.
    ASSERT_EQ(s.width(), 41);
    ASSERT_EQ(s.height(), 20);
    for (int x = 0; x < 16; ++x) EXPECT_TRUE(column_is(s, x, 0, 20, Color{255, 0, 0, 255})) << x;
    for (int x = 16; x < 28; ++x) EXPECT_TRUE(column_transparent(s, x)) << x;
    // "b" starts at 16 + 1 + 10 + 1 and ends at the picture's right edge.
    for (int x = 28; x < 41; ++x) EXPECT_TRUE(column_is(s, x, 0, 20, Color{0, 0, 255, 255})) << x;
}

struct WidthCase {
    const char* text;
    int h;
    int width;
};

class BlankWidths : public ::testing::TestWithParam<WidthCase> {};

// No glyph files: every character is blank space of its width.
TEST_P(BlankWidths, SpacesGapsAndCharactersWithoutGlyphs) {
    const WidthCase& c = GetParam();
    TempDir empty;
    BitmapFont font(empty / "font");
    Surface s = font.render_surf(c.text, c.h, WHITE);
    ASSERT_TRUE(s);
    EXPECT_EQ(s.width(), c.width) << '"' << c.text << "\" at " << c.h;
    EXPECT_EQ(s.height(), c.h);
    EXPECT_TRUE(s.has_alpha_channel());
    EXPECT_TRUE(all_pixels(s, TRANSPARENT));
    // Blank characters leave nothing in the cache.
    EXPECT_EQ(font.cache_size(), 0u);
}

// A space is half the text height wide and a character without a glyph a third, both cut down,
// with a gap between neighbours that grows with the height. At 52, "? ?" is 17 + 3 + 26 + 3 + 17 =
// 66. Empty text still gives a picture one pixel wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlankWidths,
    ::testing::Values(WidthCase{"", 20, 1}, WidthCase{"", 52, 1}, WidthCase{" ", 20, 10}, WidthCase{"  ", 20, 21},
                      WidthCase{"?", 20, 6}, WidthCase{"??", 20, 13}, WidthCase{"a", 20, 6},
                      WidthCase{"\t", 20, 6}, WidthCase{" ", 52, 26}, WidthCase{"  ", 52, 55},
                      WidthCase{"?", 52, 17}, WidthCase{"? ?", 52, 66}, WidthCase{" ", 13, 6},
                      WidthCase{"??", 13, 9},
                      // One code point each, whatever its length in bytes.
                      WidthCase{"\xc3\xa9", 20, 6}, WidthCase{"\xe2\x80\x94", 20, 6},
                      WidthCase{"\xf0\x9f\x98\x80", 20, 6}, WidthCase{"\xc3\xa9\xc3\xa9", 20, 13}));

// The six glyphs differ in colour, so a swapped or misplaced letter shows up in the column checks.
TEST(BitmapFont, UpperCaseDrawsTheLowerCaseGlyphsAndOtherCharactersAreBlank) {
    GlyphFolder glyphs;
    glyphs.add('e', 43, 86, Color{250, 0, 0, 255});
    glyphs.add('s', 43, 86, Color{0, 250, 0, 255});
    glyphs.add('c', 43, 86, Color{0, 0, 250, 255});
    glyphs.add('b', 43, 86, Color{250, 250, 0, 255});
    glyphs.add('a', 43, 86, Color{0, 250, 250, 255});
    glyphs.add('k', 43, 86, Color{250, 0, 250, 255});
    BitmapFont font(glyphs.dir());
    Surface upper = font.render_surf("ESC \xe2\x80\x94 back", 20, WHITE);
    Surface lower = font.render_surf("esc \xe2\x80\x94 back", 20, WHITE);
    // Every glyph is 10 x 20 here: e s c, space 10, dash 6, space 10, b a c k,
    // with a gap of 1 between neighbours.
    ASSERT_EQ(upper.width(), 10 * 7 + 10 + 6 + 10 + 9);
    ASSERT_EQ(lower.width(), upper.width());
    struct At {
        int x;
        Color c;
    };
    // Each start is the previous one plus 10 and the gap. After "c" at 22 come the space at 33,
    // the dash at 44 and the second space at 51, which puts "b" at 62.
    for (At at : {At{0, {250, 0, 0, 255}}, At{11, {0, 250, 0, 255}}, At{22, {0, 0, 250, 255}},
                  At{62, {250, 250, 0, 255}}, At{73, {0, 250, 250, 255}}, At{84, {0, 0, 250, 255}},
                  At{95, {250, 0, 250, 255}}}) {
        for (int dx = 0; dx < 10; ++dx) EXPECT_TRUE(column_is(upper, at.x + dx, 0, 20, at.c)) << at.x + dx;
    }
    // The blank stretch runs from the gap after "c" to the gap before "b".
    for (int x = 32; x < 62; ++x) EXPECT_TRUE(column_transparent(upper, x)) << x;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < upper.width(); ++x) ASSERT_EQ(upper.get_at(x, y), lower.get_at(x, y)) << x << "," << y;
}

TEST(BitmapFont, DigitsStandHalfHighOnTheBottomEdge) {
    GlyphFolder glyphs;
    glyphs.add('a', 70, 87);
    glyphs.add('1', 40, 86);
    glyphs.add('%', 50, 48);
    BitmapFont font(glyphs.dir());
    Surface s = font.render_surf("a1%", 20, WHITE);
    // a: 16 wide; 1: 4 wide at 17; %: 11 wide at 22.
    ASSERT_EQ(s.width(), 16 + 1 + 4 + 1 + 11);
    const Color white{255, 255, 255, 255};
    // One column inside each glyph is enough: 8 lies in "a", 18 in "1" and 27 in "%". The last two
    // are 10 and 11 rows high, so they begin at rows 10 and 9 of 20.
    EXPECT_TRUE(column_is(s, 8, 0, 20, white));
    EXPECT_TRUE(column_is(s, 18, 0, 10, TRANSPARENT));
    EXPECT_TRUE(column_is(s, 18, 10, 20, white));
    EXPECT_TRUE(column_is(s, 27, 0, 9, TRANSPARENT));
    EXPECT_TRUE(column_is(s, 27, 9, 20, white));
}

TEST(BitmapFont, AtHeight23ALetterIs22RowsWithItsTopRowEmpty) {
    GlyphFolder glyphs;
    glyphs.add('b', 60, 86);
    BitmapFont font(glyphs.dir());
    Surface s = font.render_surf("b", 23, WHITE);
    ASSERT_EQ(s.height(), 23);
    ASSERT_EQ(s.width(), 15);
    // The picture keeps the 23 rows asked for while the glyph has 22. Standing on the bottom edge,
    // it leaves row 0 empty.
    EXPECT_EQ(ink_box(s), (Rect{0, 1, 15, 22}));
}

// "o" scales to 33 rows at height 32, since 89 * 32 / 86 is just over 33. The picture does not
// grow to fit it.
TEST(BitmapFont, AGlyphTallerThanTheTextLosesItsTopRow) {
    GlyphFolder glyphs;
    glyphs.add('o', 80, 89);
    glyphs.add('b', 60, 86);
    BitmapFont font(glyphs.dir());
    Surface s = font.render_surf("ob", 32, WHITE);
    ASSERT_EQ(s.height(), 32);
    // Widths 29 and 22 with a gap of 2 at this height.
    EXPECT_EQ(ink_box(s), (Rect{0, 0, 29 + 2 + 22, 32}));
}

TEST(BitmapFont, TintMultipliesColourAndKeepsAlpha) {
    GlyphFolder glyphs;
    Surface pic = solid(86, 86, Color{255, 255, 255, 255});
    // The lower half, rows 43 to 85, is half transparent; the samples at rows 10 and 70 fall on
    // either side of the border.
    pic.fill(Color{255, 255, 255, 128}, Rect{0, 43, 86, 43});
    std::filesystem::create_directories(glyphs.dir());
    write_png(glyphs.dir() / "b.png", pic);
    glyphs.add('e', 86, 86, Color{200, 100, 50, 255});
    BitmapFont font(glyphs.dir());
    const Color green{100, 200, 100};
    // Height 86 leaves this 86 x 86 picture at its own size, so no scaling blurs the sampled
    // pixels.
    const Surface* b = font.get('b', 86, green);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->get_at(40, 10), (Color{100, 200, 100, 255}));
    EXPECT_EQ(b->get_at(40, 70), (Color{100, 200, 100, 128}));
    // White is the neutral tint: the glyph's own colour comes through unchanged.
    const Surface* e = font.get('e', 86, Color{255, 255, 255});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->get_at(40, 40), (Color{200, 100, 50, 255}));
    // The picture that render_surf makes keeps the tinted pixels as they are.
    Surface text = font.render_surf("b", 86, green);
    EXPECT_EQ(text.get_at(40, 70), (Color{100, 200, 100, 128}));
}

// The count grows by one for each new combination of glyph, height and colour, and repeated
// letters add nothing.
TEST(BitmapFont, EachCharacterHeightAndColourIsScaledOnce) {
    GlyphFolder glyphs;
    glyphs.add('a', 70, 87);
    glyphs.add('b', 60, 86);
    BitmapFont font(glyphs.dir());
    EXPECT_EQ(font.cache_size(), 0u);
    font.render_surf("abba", 20, WHITE);
    EXPECT_EQ(font.cache_size(), 2u);
    // Upper case shares the lower case entries, and neither "?" nor the space adds one.
    font.render_surf("ABBA? ", 20, WHITE);
    EXPECT_EQ(font.cache_size(), 2u);
    const Surface* first = font.get('a', 20, WHITE);
    const Surface* again = font.get('a', 20, WHITE);
    ASSERT_TRUE(first && again);
    // The same underlying SDL surface shows that the second call made no new picture.
    EXPECT_EQ(first->sdl(), again->sdl());
    font.render_surf("a", 20, RED);
    EXPECT_EQ(font.cache_size(), 3u);
    font.render_surf("a", 22, WHITE);
    EXPECT_EQ(font.cache_size(), 4u);
    // A character without a glyph caches nothing.
    EXPECT_FALSE(font.get('z', 20, WHITE));
    EXPECT_EQ(font.cache_size(), 4u);
}

TEST(BitmapFont, MissingAndBrokenGlyphFilesAreBlank) {
    GlyphFolder glyphs;
    glyphs.add('a', 70, 87);
    write_garbage(glyphs.dir() / "b.png");
    BitmapFont font(glyphs.dir());
    EXPECT_FALSE(font.get('b', 20, WHITE));
    Surface s = font.render_surf("ab", 20, WHITE);
    // The unreadable "b" takes the blank width of 6, just as a character with no file does.
    EXPECT_EQ(s.width(), 16 + 1 + 6);

    TempDir nothing;
    BitmapFont blank(nothing / "no such folder");
    EXPECT_EQ(blank.render_surf("ab", 20, WHITE).width(), 6 + 1 + 6);
}

TEST(DrawText, AnchorsPlaceThePictureAndMidrightEndsAtX) {
    GlyphFolder glyphs;
    glyphs.add('b', 60, 86);
    BitmapFont font(glyphs.dir());
    // Every text ends in a letter, so its ink reaches the picture's right edge and shows where the
    // anchor put it. The lengths vary because the right end must not move with the width.
    for (const char* text : {"b", "bb", "b b b", "bbbbbbbbbbbbbbbbbbbb"}) {
        Surface s = Surface::create(WIDTH, 100);
        font.draw_text(s, text, 20, WHITE, 1230, 50, Anchor::MidRight);
        Rect ink = ink_box(s);
        // right() is one past the last column, so the ink ends in column 1229.
        EXPECT_EQ(ink.right(), 1230) << text;
        EXPECT_EQ(ink.y, 40) << text;
    }
    Surface s = Surface::create(200, 100);
    font.draw_text(s, "b", 20, WHITE, 100, 50);
    // Without an anchor argument the point is the centre: 100 - 13 / 2 = 94 and 50 - 20 / 2 = 40.
    EXPECT_EQ(ink_box(s), (Rect{94, 40, 13, 20}));
    Surface left = Surface::create(200, 100);
    font.draw_text(left, "b", 20, WHITE, 100, 50, Anchor::MidLeft);
    EXPECT_EQ(ink_box(left), (Rect{100, 40, 13, 20}));
}

// The first string holds sequences of one, two, three and four bytes, each giving a single code
// point.
TEST(Utf8CodePoints, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(utf8_code_points("a\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80"), (std::u32string{U'a', 0xE9, 0x2014, 0x1F600}));
    EXPECT_EQ(utf8_code_points("\xc3"), std::u32string{0xFFFD});
    // A cut-off sequence gives one U+FFFD for each of its bytes, here two, and decoding resumes at
    // "z", which is not swallowed.
    EXPECT_EQ(utf8_code_points("\xe2\x80z"), (std::u32string{0xFFFD, 0xFFFD, U'z'}));
    EXPECT_EQ(utf8_code_points(""), std::u32string{});
}

}  // namespace
