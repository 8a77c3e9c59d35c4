/*
 * Checks how a picture of fixed size is fitted into windows of other shapes: the area it gets, the
 * picture pixel under a window point, the pixels drawn there and the size the window opens at.
 * Most tests walk the table from fit_cases(), where a window has a size in pointer units and an
 * output size in pixels. The drawing tests paint a picture with known colours, send it through
 * shown(), and compare the result with picture_point() or with the plain stretches. Pointer
 * mapping and drawing are thereby held to the same area, the one letterbox_area() gives.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/color.hpp"
#include "media/draw.hpp"
#include "media/image.hpp"
#include "media/letterbox.hpp"
#include "media/surface.hpp"
#include "media/window_size.hpp"

namespace {

// The expected numbers in the tables below are worked out for a picture of 1280 x 720 and hold
// only for that size.
constexpr Size PICTURE{WIDTH, HEIGHT};

// A pointer position in window units and the picture pixel it must give. The picture point is not
// clamped: over a bar it is negative or past the last pixel.
struct Probe {
    Point window;
    Point picture;
};

// One window shape. The window and output sizes differ only in the high-density cases, where one
// window unit covers several output pixels.
struct FitCase {
    const char* name;
    Size window;
    Size output;  // pixels; larger than the window on a high-density screen
    // Measured in output pixels, not window units: a 1024 x 600 window with a 2048 x 1200 output
    // has a bar 24 high here, though the pointer crosses it in 12 units.
    Rect area;
    std::vector<Probe> probes;
};

// Each window's picture corners, its centre, and points in its bars (or past
// its edges during a drag), with the picture pixels they land on.
const std::vector<FitCase>& fit_cases() {
    // Worked for 1024 x 600: the full width gives a height of 1024 * 720 / 1280 = 576, and half of
    // the 24 rows left is the top bar of 12. Row 11 has its centre at 11.5, half a row above the
    // area, and 0.5 * 1.25 rounds down to picture row -1. In full HD the centre of column 1 is 1.5
    // * 2 / 3 = 1.0, exactly between two picture pixels, and the lower one, 0, is expected.
    static const std::vector<FitCase> cases{
        {"picture size", {1280, 720}, {1280, 720}, {0, 0, 1280, 720},
         {{{0, 0}, {0, 0}}, {{1279, 719}, {1279, 719}}, {{640, 360}, {640, 360}}, {{1279, 0}, {1279, 0}},
          {{-5, 800}, {-5, 800}}, {{1300, -20}, {1300, -20}}}},
        {"full HD", {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080},
         {{{0, 0}, {0, 0}}, {{1, 1}, {0, 0}}, {{2, 2}, {1, 1}}, {{4, 4}, {2, 2}}, {{1919, 1079}, {1279, 719}},
          {{960, 540}, {640, 360}}, {{0, 1079}, {0, 719}}, {{1920, 1080}, {1280, 720}}}},
        {"small laptop, bars top and bottom", {1024, 600}, {1024, 600}, {0, 12, 1024, 576},
         {{{0, 12}, {0, 0}}, {{1023, 587}, {1279, 719}}, {{512, 300}, {640, 360}}, {{512, 0}, {640, -15}},
          {{512, 11}, {640, -1}}, {{512, 588}, {640, 720}}, {{0, 599}, {0, 734}}}},
        {"square, tall bars", {800, 800}, {800, 800}, {0, 175, 800, 450},
         {{{0, 175}, {0, 0}}, {{799, 624}, {1279, 719}}, {{400, 400}, {640, 360}}, {{400, 0}, {640, -280}},
          {{400, 174}, {640, -1}}, {{400, 625}, {640, 720}}, {{799, 799}, {1279, 999}}}},
        {"4K, three times", {3840, 2160}, {3840, 2160}, {0, 0, 3840, 2160},
         {{{0, 0}, {0, 0}}, {{2, 2}, {0, 0}}, {{3, 3}, {1, 1}}, {{3839, 2159}, {1279, 719}},
          {{1920, 1080}, {640, 360}}}},
        {"a pixel wider than the picture's ratio", {1366, 768}, {1366, 768}, {0, 0, 1365, 768},
         {{{0, 0}, {0, 0}}, {{1364, 767}, {1279, 719}}, {{683, 384}, {640, 360}}, {{1365, 384}, {1280, 360}}}},
        {"wide, bars at the sides", {2000, 720}, {2000, 720}, {360, 0, 1280, 720},
         {{{360, 0}, {0, 0}}, {{1639, 719}, {1279, 719}}, {{1000, 360}, {640, 360}}, {{0, 360}, {-360, 360}},
          {{359, 0}, {-1, 0}}, {{1640, 0}, {1280, 0}}}},
        {"high density, twice the pixels", {1280, 720}, {2560, 1440}, {0, 0, 2560, 1440},
         {{{0, 0}, {0, 0}}, {{1279, 719}, {1279, 719}}, {{640, 360}, {640, 360}}}},
        {"high density with bars", {1024, 600}, {2048, 1200}, {0, 24, 2048, 1152},
         {{{0, 12}, {0, 0}}, {{1023, 587}, {1279, 719}}, {{512, 300}, {640, 360}}, {{512, 6}, {640, -7}}}},
    };
    return cases;
}

TEST(Letterbox, AreaAndPointerForEachWindowSize) {
    for (const FitCase& c : fit_cases()) {
        // The area depends on the output size alone; the window size matters only for converting
        // the pointer.
        EXPECT_EQ(letterbox_area(PICTURE, c.output), c.area) << c.name;
        for (const Probe& p : c.probes) {
            const Point got = picture_point(p.window, PICTURE, c.window, c.output);
            EXPECT_EQ(got, p.picture) << c.name << ": window (" << p.window.x << ", " << p.window.y << ") gave ("
                                      << got.x << ", " << got.y << ")";
        }
    }
}

// Compares two routes to the same answer: a window point is on the picture exactly when its
// centre, converted to output pixels, lies in the drawn area. A mapping that clamped bar points to
// the nearest edge would fail here.
TEST(Letterbox, BarPointsLandOutsideThePicture) {
    const Rect picture{0, 0, WIDTH, HEIGHT};
    for (const FitCase& c : fit_cases()) {
        const Rect area = letterbox_area(PICTURE, c.output);
        // For the 1024 x 600 window with twice the pixels, y = 6 has its centre at 13 * 1200 /
        // 1200 = 13, above the area's top at 24, so it must count as bar.
        for (int y = 0; y < c.window.h; y += 3) {
            for (int x = 0; x < c.window.w; x += 3) {
                // The window pixel's centre, in output pixels.
                const bool in_area = area.collidepoint((2 * x + 1) * c.output.w / (2 * c.window.w),
                                                       (2 * y + 1) * c.output.h / (2 * c.window.h));
                const bool on_picture = picture.collidepoint(picture_point({x, y}, PICTURE, c.window, c.output));
                ASSERT_EQ(on_picture, in_area) << c.name << ": (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(Letterbox, DegenerateSizesStillMap) {
    // Empty, tiny, negative and extremely narrow outputs. For 1 x 5000 the height in proportion
    // would be 0.56, so the one-pixel minimum checked below decides the result.
    for (Size output : {Size{0, 0}, Size{1, 1}, Size{-5, 10}, Size{1, 5000}}) {
        const Rect area = letterbox_area(PICTURE, output);
        EXPECT_GE(area.w, 1);
        EXPECT_GE(area.h, 1);
        // The results are not looked at; the mapping only has to get through such sizes, for
        // example without dividing by zero.
        picture_point({3, 3}, PICTURE, output, output);
        // These coordinates lie close to the limits of a 32-bit int, so doubling or scaling them
        // in that type would overflow.
        picture_point({2'000'000'000, -2'000'000'000}, PICTURE, output, output);
    }
}

// The usable size is the room on the screen, the frame is what the window's border takes from it,
// and opened is the picture area that results.
struct OpeningCase {
    const char* name;
    Size usable;
    Size frame;
    Size opened;
};

// The window opens at the picture's size if that fits, else at the largest size of the same shape,
// but not below a minimum. With 1366 x 736 and a frame of 2 x 30, 706 rows remain and 706 * 1280 /
// 720 gives a width of 1255. For 200 x 100 the minimum of 320 x 180 wins, although it does not
// fit.
TEST(Letterbox, OpeningSizeFitsTheUsableArea) {
    for (const OpeningCase& c : {
             OpeningCase{"large screen", {1920, 1050}, {0, 0}, {1280, 720}},
             OpeningCase{"4K screen", {3840, 2120}, {4, 30}, {1280, 720}},
             OpeningCase{"exactly the picture and its frame", {1284, 750}, {4, 30}, {1280, 720}},
             OpeningCase{"laptop with a panel, no frame", {1366, 736}, {0, 0}, {1280, 720}},
             OpeningCase{"laptop with a panel and a title bar", {1366, 736}, {2, 30}, {1255, 706}},
             OpeningCase{"small screen with a panel", {1024, 576}, {0, 0}, {1024, 576}},
             OpeningCase{"portrait screen", {800, 1200}, {0, 0}, {800, 450}},
             OpeningCase{"narrow by one pixel", {1279, 720}, {0, 0}, {1279, 719}},
             OpeningCase{"too small for anything", {200, 100}, {0, 0}, {320, 180}},
             OpeningCase{"no room reported", {0, 0}, {0, 0}, {320, 180}},
         }) {
        EXPECT_EQ(opening_size(PICTURE, c.usable, c.frame), c.opened) << c.name;
    }
    EXPECT_EQ(smallest_window(PICTURE), (Size{320, 180}));
}

// A colour that names its pixel, so a probe of the window tells which picture
// pixel is shown there.
Color naming(int x, int y) {
    // Red and green take the low eight bits of x and y; blue takes the higher bits, x in its lower
    // half and y in its upper half. Pixel (1279, 719) becomes red 255, green 207, blue 4 + 2 * 16
    // = 36. Coordinates below 4096 stay distinct.
    return Color{static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
                 static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)), 255};
}

// Undoes naming(): red 255 with 4 in blue's lower half gives 255 + 4 * 256 = 1279. It works only
// on unblended colours, as a mixture of two names would name some unrelated pixel.
Point named(Color c) { return Point{c.r | ((c.b & 0x0F) << 8), c.g | ((c.b >> 4) << 8)}; }

// Draws the picture as a window of the given output size would hold it. The fill comes first, so
// that what the scaled blit leaves alone is DARK and can be recognised as bar.
Surface shown(const Surface& picture, Size output) {
    Surface out = Surface::create_opaque(output.w, output.h);
    out.fill(DARK);
    out.blit_scaled(picture, letterbox_area(PICTURE, output));
    return out;
}

// Where the picture is enlarged, each window pixel shows exactly the picture
// pixel a click there lands on.
TEST(Letterbox, EnlargedPictureShowsThePixelThePointerMapsTo) {
    Surface picture = Surface::create_opaque(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) picture.set_at(x, y, naming(x, y));
    for (const FitCase& c : fit_cases()) {
        const Rect area = letterbox_area(PICTURE, c.output);
        // Shrinking filters, which would mix the naming colours. The loops below also use one (x,
        // y) both as pointer position and as output pixel, which is right only where the two sizes
        // agree.
        if (area.w < WIDTH || c.window != c.output) continue;
        const Surface out = shown(picture, c.output);
        // Every pixel near the picture's first and last corners, where the
        // stretch's rounding is furthest from exact, and a grid in between.
        const Rect first{area.x, area.y, 240, 240};
        // right() and bottom() are one past the last pixel, so this square ends exactly on the
        // area's last corner.
        const Rect last{area.right() - 240, area.bottom() - 240, 240, 240};
        for (int y = 0; y < c.window.h; ++y) {
            for (int x = 0; x < c.window.w; ++x) {
                // Outside the two corner squares, only points with both coordinates divisible by 5
                // are tested.
                if (!first.collidepoint(x, y) && !last.collidepoint(x, y) && (x % 5 != 0 || y % 5 != 0)) continue;
                if (!area.collidepoint(x, y)) {
                    ASSERT_EQ(out.get_at(x, y), DARK) << c.name << ": bar at (" << x << ", " << y << ")";
                    continue;
                }
                const Point p = picture_point({x, y}, PICTURE, c.window, c.output);
                const Point seen = named(out.get_at(x, y));
                ASSERT_EQ(seen, p) << c.name << ": window (" << x << ", " << y << ") shows (" << seen.x << ", "
                                   << seen.y << ")";
            }
        }
    }
}

// Shrunk, the picture is filtered: away from an edge between two colours a
// window pixel shows the colour under the pointer, and the bars stay as they
// were.
TEST(Letterbox, EveryWindowShowsThePictureUnderThePointer) {
    constexpr int BLOCK = 16;
    // Colours stay within a byte: the picture has 80 x 45 blocks, so the largest values are 79 * 3
    // = 237 and 44 * 5 = 220. Blue flips between 0 and 200 from one block to the next, which makes
    // an edge plain to see.
    const auto block_colour = [](Point p) {
        const int bx = p.x / BLOCK, by = p.y / BLOCK;
        return Color{static_cast<std::uint8_t>(bx * 3), static_cast<std::uint8_t>(by * 5),
                     static_cast<std::uint8_t>(((bx + by) % 2) * 200), 255};
    };
    Surface picture = Surface::create_opaque(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) picture.set_at(x, y, block_colour({x, y}));
    for (const FitCase& c : fit_cases()) {
        const Rect area = letterbox_area(PICTURE, c.output);
        const Surface out = shown(picture, c.output);
        for (int y = 0; y < c.output.h; y += 3) {
            for (int x = 0; x < c.output.w; x += 3) {
                // The output size is passed as the window size too, because x and y count output
                // pixels here. That lets the high-density cases take part.
                const Point p = picture_point({x, y}, PICTURE, c.output, c.output);
                if (!area.collidepoint(x, y)) {
                    ASSERT_EQ(out.get_at(x, y), DARK) << c.name << ": bar at (" << x << ", " << y << ")";
                } else if (p.x % BLOCK >= 2 && p.x % BLOCK < BLOCK - 2 && p.y % BLOCK >= 2 && p.y % BLOCK < BLOCK - 2) {
                    // Only pixels 2 to 13 of each 16-pixel block are compared, on both axes, since
                    // nearer to an edge the filter may mix in the neighbouring block.
                    ASSERT_EQ(out.get_at(x, y), block_colour(p)) << c.name << ": (" << x << ", " << y << ")";
                }
            }
        }
    }
}

// The colours of a picture's pixels, read as the window's words (0xRRGGBB).
std::uint32_t rgb_word(const PixelRows& rows, int x, int y) {
    std::uint32_t word = 0;
    // The pitch is the distance between rows in bytes and need not be four times the width.
    // Copying the bytes avoids reading a word through a pointer of another type.
    std::memcpy(&word, rows.data + std::ptrdiff_t{y} * rows.pitch + std::ptrdiff_t{x} * 4, 4);
    // The top byte holds no colour, so it must not count as a difference.
    return word & 0x00FFFFFF;
}

// The window's scaling gives the very pixels of the stretches the screens'
// pictures are scaled with (nearest to enlarge, filtered to shrink) at every
// size, whatever shortcut it takes: whole rows copied, pixels widened by a
// whole factor, or gathered through a column map.
TEST(Letterbox, TheWindowShowsThePictureAsTheStretchesScaleIt) {
    Surface picture = Surface::create_opaque(WIDTH, HEIGHT);
    // No two neighbours alike, so that a pixel taken one column or row off shows.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            // Both multipliers are odd, so within a row or a column the low 24 bits, the ones used
            // for the colour, do not repeat. Unsigned arithmetic wraps, as wanted here.
            const std::uint32_t h =
                (static_cast<std::uint32_t>(x) * 2654435761u) ^ (static_cast<std::uint32_t>(y) * 40503u);
            picture.set_at(x, y, Color{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                                       static_cast<std::uint8_t>(h >> 16), 255});
        }
    // Whole factors, the picture's own size, fractional factors, bars on either axis and
    // shrinking. 1281 x 721 gives an area of 1281 x 720: one column is added while the rows stay
    // as they are.
    const Size sizes[] = {{3840, 2160}, {2560, 1440}, {5120, 2880}, {1920, 1080}, {1280, 720}, {1281, 721},
                          {1366, 768},  {1600, 900},  {3839, 2160}, {2000, 720},  {1290, 2000}, {1024, 600},
                          {640, 360},   {800, 800},   {321, 181}};
    // Each conversion gets its own scratch surface, because both sets of rows are read side by
    // side below.
    Surface scratch_out, scratch_expected;
    for (const Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        const Rect area = letterbox_area(PICTURE, size);
        const Surface out = shown(picture, size);
        // One side below the picture's size is enough to choose the filtered stretch.
        const bool shrunk = area.w < WIDTH || area.h < HEIGHT;
        const Surface expected =
            shrunk ? scale_smooth(picture, area.w, area.h) : scale_nearest(picture, area.w, area.h);
        const PixelRows o = xrgb_rows(out, scratch_out);
        const PixelRows e = xrgb_rows(expected, scratch_expected);
        ASSERT_TRUE(o.data && e.data);
        // Differences are counted, not asserted one by one, so a wrong scaling reports one number
        // per size and not millions of lines.
        long long differing = 0, bar_pixels_drawn = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                // The expected picture has no bars, so its coordinates start at the area's corner:
                // at 2000 x 720, window column 360 is compared with its column 0.
                if (area.collidepoint(x, y))
                    differing += rgb_word(o, x, y) != rgb_word(e, x - area.x, y - area.y);
                else
                    bar_pixels_drawn += rgb_word(o, x, y) != (std::uint32_t{DARK.r} << 16 | DARK.g << 8 | DARK.b);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(bar_pixels_drawn, 0);
    }
}

// A target that is empty or reaches past the surface is refused as a whole, not clipped. Clipping
// {-1, 0, 8, 8} would colour (0, 0), and clipping {4, 4, 5, 5} would colour (7, 7), so the two
// corners are enough to notice it.
TEST(Letterbox, ScaledBlitOffTheSurfaceDrawsNothing) {
    Surface picture = Surface::create_opaque(4, 4);
    picture.fill(Color{200, 0, 0, 255});
    for (Rect off : {Rect{-1, 0, 8, 8}, Rect{0, 0, 9, 8}, Rect{4, 4, 5, 5}, Rect{0, 0, 0, 8}}) {
        Surface out = Surface::create_opaque(8, 8);
        out.fill(DARK);
        out.blit_scaled(picture, off);
        EXPECT_EQ(out.get_at(0, 0), DARK);
        EXPECT_EQ(out.get_at(7, 7), DARK);
    }
}

}  // namespace
