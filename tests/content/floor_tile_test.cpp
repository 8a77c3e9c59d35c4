/*
 * Checks how the floor tile is cut from the left quarter of a picture, scaled to 60 pixels high,
 * and optionally turned grey. A shared fixture owns a temporary folder and writes floor.png where
 * the loader looks for it; each test then loads the tile in colour, in grey or both. Further tests
 * cover unusable pictures, transparency and leftover files. The picture has to be written before
 * the load, since without it the loader returns a flat cell.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "content/floor_tile.hpp"
#include "media/test_pictures.hpp"
#include "support/temp_dir.hpp"

namespace {

// A picture that cannot be used gives one of these two opaque colours, depending on the gray
// argument.
constexpr Color COLOUR_FALLBACK{60, 80, 140, 255};
constexpr Color GRAY_FALLBACK{160, 160, 160, 255};

class FloorTile : public ::testing::Test {
protected:
    // Must stay declared before paths: members are initialised in this order, and paths is built
    // from the folder's path.
    TempDir dir;
    Paths paths = Paths::from_base(dir.path());
    std::filesystem::path floor_png() const { return paths.sprites / "editorandgame" / "other" / "floor.png"; }

    // A picture whose left quarter is `left` and the rest a loud red, so a
    // tile cut from anything but the left quarter shows.
    void write_floor(int w, int h, Color left) {
        // The quarter is a whole-number division, so a width of 4 gives a single column in the
        // wanted colour.
        Surface pic = solid(w, h, Color{255, 0, 0, 255});
        pic.fill(left, Rect{0, 0, w / 4, h});
        write_png(floor_png(), pic);
    }
};

// The expected width is the quarter's width times 60 over the height, cut to a whole number. For
// 400 x 90 that is 100 * 60 / 90 = 66, and for 8 x 61 it is 2 * 60 / 61, which gives 1.
struct SizeCase {
    int w, h;
    int tile_w;
};

class FloorTileSize : public FloorTile, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FloorTileSize, IsTheLeftQuarterScaledToTheCellHeight) {
    const SizeCase& c = GetParam();
    write_floor(c.w, c.h, Color{30, 160, 90, 255});
    for (bool gray : {false, true}) {
        Surface tile = load_floor_tile(paths, gray);
        EXPECT_EQ(tile.width(), c.tile_w) << c.w << "x" << c.h << " gray " << gray;
        EXPECT_EQ(tile.height(), 60) << c.w << "x" << c.h << " gray " << gray;
        EXPECT_TRUE(tile.has_alpha_channel());
    }
    // Only the colour tile is compared with the written colour, since grey changes it. The message
    // shows the last column, where red from beyond the quarter would appear first.
    Surface colour = load_floor_tile(paths);
    EXPECT_TRUE(all_pixels(colour, Color{30, 160, 90, 255})) << show(colour.get_at(colour.width() - 1, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FloorTileSize,
                         ::testing::Values(SizeCase{512, 128, 60}, SizeCase{400, 90, 66}, SizeCase{4, 60, 1},
                                           SizeCase{100, 30, 50}, SizeCase{240, 60, 60}, SizeCase{8, 61, 1}));

TEST_F(FloorTile, WithoutAUsablePictureIsAFlatOpaqueCell) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    };
    // A width of 3 has a quarter of 0 columns, so a picture that loads well still ends in the
    // fallback.
    for (Case c : {Case{"missing", [](const std::filesystem::path&) {}},
                   Case{"broken", [](const std::filesystem::path& f) { write_garbage(f); }},
                   Case{"3 pixels wide", [](const std::filesystem::path& f) { write_png(f, 3, 60, Color{1, 2, 3, 255}); }}}) {
        // Clears the previous case's file, or the missing case would depend on the order of the
        // table. Removing a file that is not there is no error.
        std::filesystem::remove(floor_png());
        c.make(floor_png());
        Surface colour = load_floor_tile(paths);
        Surface gray = load_floor_tile(paths, true);
        for (const Surface* t : {&colour, &gray}) {
            EXPECT_EQ(t->width(), 60) << c.what;
            EXPECT_EQ(t->height(), 60) << c.what;
        }
        EXPECT_TRUE(all_pixels(colour, COLOUR_FALLBACK)) << c.what << " " << show(colour.get_at(0, 0));
        EXPECT_TRUE(all_pixels(gray, GRAY_FALLBACK)) << c.what << " " << show(gray.get_at(0, 0));
    }
}

TEST_F(FloorTile, GrayIsTheLumaBrightenedAndClipped) {
    struct Case {
        Color pixel;
        int gray;
    };
    // The luma is multiplied by 1.7 and held at 255: 150 just reaches it, while 160 would give
    // 272. Pure red and blue show the channel weights: 255 * 0.299 * 1.7 is about 129.6 and gives
    // 129.
    for (Case c : {Case{{100, 100, 100, 255}, 170}, Case{{160, 160, 160, 255}, 255}, Case{{150, 150, 150, 255}, 255},
                   Case{{0, 0, 0, 255}, 0}, Case{{50, 50, 50, 255}, 85},
                   // 101 x 1.7 = 171.7: a real becomes a whole number by truncation.
                   Case{{101, 101, 101, 255}, 171}, Case{{255, 0, 0, 255}, 129}, Case{{0, 0, 255, 255}, 49}}) {
        write_floor(512, 128, c.pixel);
        Surface tile = load_floor_tile(paths, true);
        const auto g = static_cast<std::uint8_t>(c.gray);
        EXPECT_TRUE(all_pixels(tile, Color{g, g, g, 255})) << show(c.pixel) << " gave " << show(tile.get_at(30, 30));
        // The level function is checked beside the finished tile, so a failure tells the formula
        // apart from the loading and scaling.
        EXPECT_EQ(floor_gray_level(c.pixel), c.gray) << show(c.pixel);
    }
}

TEST_F(FloorTile, TransparencyStaysInColourAndIsGoneInGray) {
    // Left quarter: top half opaque grey 100, bottom half fully transparent.
    Surface pic = solid(512, 128, Color{255, 0, 0, 255});
    // The seam at row 64 of 128 lands at row 30 of the 60 pixel tile, which is why the rows
    // checked below stop at 25 and resume at 34.
    pic.fill(Color{100, 100, 100, 255}, Rect{0, 0, 128, 64});
    pic.fill(Color{0, 0, 0, 0}, Rect{0, 64, 128, 64});
    write_png(floor_png(), pic);

    Surface colour = load_floor_tile(paths);
    Surface gray = load_floor_tile(paths, true);
    ASSERT_EQ(colour.height(), 60);
    ASSERT_EQ(gray.height(), 60);
    // Away from the seam, which the smooth scaling blends.
    for (int y : {0, 10, 25}) {
        EXPECT_EQ(colour.get_at(30, y), (Color{100, 100, 100, 255})) << y;
        EXPECT_EQ(gray.get_at(30, y), (Color{170, 170, 170, 255})) << y;
    }
    for (int y : {34, 45, 59}) {
        EXPECT_EQ(colour.get_at(30, y).a, 0) << y;
        // Fully transparent pixels become opaque black in the grey tile instead of staying
        // see-through.
        EXPECT_EQ(gray.get_at(30, y), (Color{0, 0, 0, 255})) << y;
    }
    // Counts over the whole tile, so the blended seam rows must be opaque as well.
    EXPECT_EQ(count_pixels(gray, [](Color c) { return c.a != 255; }), 0);
}

TEST_F(FloorTile, LeavesNoTemporaryFileBehind) {
    write_floor(512, 128, Color{30, 160, 90, 255});
    load_floor_tile(paths);
    load_floor_tile(paths, true);
    EXPECT_FALSE(std::filesystem::exists(dir / "_floor_tmp.png"));
}

}  // namespace
