// zandrilo-tool sim --shot: pictures of play-test frames drawn by the real
// draw with the program's own assets, probed where the layers must land.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/world.hpp"
#include "media/color.hpp"
#include "storage/paths.hpp"
#include "content/floor_tile.hpp"
#include "media/draw.hpp"
#include "media/image.hpp"
#include "playtest/sim/real_math.hpp"
#include "text/bitmap_font.hpp"
#include "media/test_pictures.hpp"
#include "support/tool_run.hpp"

namespace {

using tool_run::Result;

// WALL is compared directly with what rgb() returns, so it needs alpha 255; the strength of a haze
// or flash goes to blended() separately.
constexpr Color WALL{100, 200, 255, 255};
constexpr Color DEATH{220, 50, 50, 255};
constexpr Color DONE{100, 200, 255, 255};

// The pixel with an opaque alpha, whatever the PNG kept.
Color rgb(const Surface& s, int x, int y) {
    // Comparisons between pictures, assets and constants then turn on red, green and blue alone.
    Color c = s.get_at(x, y);
    c.a = 255;
    return c;
}

// The state of one frame as sim prints it.
struct FrameState {
    // The member order matters: shoot() fills this by position from cam, px, py and state.
    double cam;
    double px;
    double py;
    std::string state;
};

// The tests run the tool, load the PNGs it wrote and compare them pixel by pixel with bg, tile or
// a text laid out here. Places follow from the printed state: screen x is (world x - cam) * 1.3,
// screen y is world y * 1.3 - 178, cut to whole pixels.
class ShotTool : public tool_run::ToolTest {
protected:
    ShotTool() {
        // Pictures need neither a display nor a video driver.
        env_prefix = "env -u DISPLAY -u SDL_VIDEODRIVER ";
        const Paths assets = Paths::from_base(source_dir());
        bg = load_image(assets.sprites / "editorandgame" / "other" / "bg.png").value_or(Surface{});
        // A level column is 60 wide in the world, and 60 * 1.3 = 78 on screen.
        tile = scale_smooth(load_floor_tile(assets, false), 78, 78);
    }

    // Runs sim on a level with shots; the frames' states by frame number.
    std::map<long long, FrameState> shoot(const std::string& level, const std::vector<std::string>& shots,
                                          std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {write("level.json", level)};
        for (const auto& s : shots) {
            // "F:NAME", written into the test's folder.
            const auto colon = s.find(':');
            args.push_back("--shot");
            // "90:later.png" becomes "90:" plus the full path. An entry must hold a colon: without
            // one, npos + 1 wraps to 0 and the whole text is taken as the name.
            args.push_back(s.substr(0, colon + 1) + path(s.substr(colon + 1)));
        }
        for (auto& e : extra) args.push_back(e);
        last = run("sim", args);
        // Status 0 is expected here, so tests of failing runs call run() directly.
        EXPECT_EQ(last.status, 0) << last.err;
        std::map<long long, FrameState> frames;
        for (const auto& line : last.lines) {
            auto j = nlohmann::json::parse(line);
            // Keyed by the printed number, so frames.at(18) is frame 18 and throws if the run
            // ended earlier.
            frames[j["f"].get<long long>()] = {j["cam"], j["px"], j["py"], j["state"]};
        }
        return frames;
    }

    Surface picture(const std::string& name) {
        auto s = load_image(path(name));
        // ASSERT macros work only in functions returning void, so a failed load is recorded here
        // and an empty Surface handed back.
        EXPECT_TRUE(s.has_value()) << name;
        if (!s) return {};
        EXPECT_EQ(s->width(), WIDTH);
        EXPECT_EQ(s->height(), HEIGHT);
        return std::move(*s);
    }

    // The floor row's first tile: k = -1 at fx + k * 78 - 78.
    static int first_tile_x(double cam) { return trunc_int(real_mod(-(cam * 1.3), 78)) - 156; }

    // Works out where a centred text must leave its marks: the whole laid-out surface is centred
    // on (cx, cy), then the box shrinks to the pixels with any alpha.
    Rect text_ink(const std::string& text, int size, Color colour, int cx, int cy) {
        Surface laid_out = font.render_surf(text, size, colour);
        Rect placed = laid_out.rect().placed(Anchor::Center, cx, cy);
        // Starts inside out, so the first inked pixel sets all four edges. A text without ink
        // would come back with a negative size.
        Rect ink{laid_out.width(), laid_out.height(), 0, 0};
        int r = -1, b = -1;
        for (int y = 0; y < laid_out.height(); ++y)
            for (int x = 0; x < laid_out.width(); ++x)
                if (laid_out.get_at(x, y).a != 0) {
                    ink.x = std::min(ink.x, x);
                    ink.y = std::min(ink.y, y);
                    r = std::max(r, x);
                    b = std::max(b, y);
                }
        return Rect{ink.x + placed.x, ink.y + placed.y, r - ink.x + 1, b - ink.y + 1};
    }

    // Every pixel of colour c in area lies inside box, and some do.
    void expect_colour_only_inside(const Surface& s, Color c, Rect area, Rect box, const std::string& what) {
        // c needs alpha 255, as rgb() sets it. Only exact matches count, so glyph pixels blended
        // with what lies below are ignored, and the minimum keeps a missing text from passing.
        int inside = 0, outside = 0;
        for (int y = area.y; y < area.bottom(); ++y)
            for (int x = area.x; x < area.right(); ++x)
                if (rgb(s, x, y) == c) (box.collidepoint(x, y) ? inside : outside)++;
        EXPECT_GT(inside, 20) << what;
        EXPECT_EQ(outside, 0) << what;
    }

    int count_colour_in(const Surface& s, Color c, Rect area) {
        int n = 0;
        for (int y = area.y; y < area.bottom(); ++y)
            for (int x = area.x; x < area.right(); ++x) n += rgb(s, x, y) == c;
        return n;
    }

    // The bare layers to compare with; bg is read at the picture's own coordinates, whatever the
    // camera.
    Surface bg;
    Surface tile;
    BitmapFont font{Paths::from_base(source_dir()).font_dir()};
    Result last;
};

// Column 2000 is world x 120000; at 10.4 a frame from 120 the cube comes nowhere near it in these
// runs.
const char* FAR = R"({"objects": [{"id": "block", "gx": 2000, "gy": 2}]})";

TEST_F(ShotTool, TheCubeEndsAboveTheFloorLineAndTheFloorFillsOneRowOfTiles) {
    auto frames = shoot(FAR, {"1:first.png", "90:later.png"});
    for (auto [f, name] : {std::pair{1, "first.png"}, std::pair{90, "later.png"}}) {
        SCOPED_TRACE(name);
        Surface s = picture(name);
        const FrameState& st = frames.at(f);
        // Fatal, because the pixel rows below are worked out for this resting height.
        ASSERT_EQ(st.py, 546.0);
        // The 70 x 70 picture centred on (px + 27, py + 27): its rows run
        // from 531 to 600, the floor line is at 602.
        const int cx = trunc_int((st.px + 27 - st.cam) * 1.3);
        // (546 + 27) * 1.3 - 178 = 566.9, cut to 566; a box 70 high centred there starts at 531.
        const Rect box = Rect{0, 0, 70, 70}.placed(Anchor::Center, cx, trunc_int((st.py + 27) * 1.3 - 178));
        EXPECT_EQ(box.y, 531);
        EXPECT_EQ(box.bottom(), 601);
        EXPECT_NE(rgb(s, cx, box.y + 35), rgb(bg, cx, box.y + 35));
        // Row 600 must be cube and 601 background, which pins the one-row gap above the floor.
        EXPECT_NE(rgb(s, cx, 600), rgb(bg, cx, 600));
        EXPECT_EQ(rgb(s, cx, 601), rgb(bg, cx, 601));
        EXPECT_EQ(rgb(s, cx, 530), rgb(bg, cx, 530));
        // The floor: tiles from 602 to 679 all along, the background around.
        const int first = first_tile_x(st.cam);
        // Summed, so a shifted floor gives one failure instead of one for each pixel.
        int floor_mismatches = 0;
        for (int x = 0; x < WIDTH; ++x) {
            for (int y = 602; y < 680; ++y) floor_mismatches += rgb(s, x, y) != rgb(tile, (x - first) % 78, y - 602);
            EXPECT_EQ(rgb(s, x, 601), rgb(bg, x, 601)) << x;
            EXPECT_EQ(rgb(s, x, 680), rgb(bg, x, 680)) << x;
        }
        EXPECT_EQ(floor_mismatches, 0);
    }
}

TEST_F(ShotTool, TheEndWallStandsInItsColourWithItsHaze) {
    // An empty level: the wall at world x 420, in view from the first frame.
    auto frames = shoot(R"({"objects": []})", {"1:wall.png", "12:wall12.png"});
    for (auto [f, name] : {std::pair{1, "wall.png"}, std::pair{12, "wall12.png"}}) {
        SCOPED_TRACE(name);
        Surface s = picture(name);
        // With cam -38.04 this is 458.04 * 1.3 = 595.45: the wall starts at 595 and haze_x is 575.
        const double ex = (420 - frames.at(f).cam) * 1.3;
        const int wall_x = trunc_int(ex), haze_x = trunc_int(ex - 20);
        // (100, 200, 255) under the alpha-5 haze of the same colour, which
        // leaves it exactly as it is.
        const Color wall = WALL;
        // Rows 0 and 719 make sure the wall runs the full height, over the floor strip too.
        for (int x = wall_x; x < wall_x + 65; ++x)
            for (int y : {0, 100, 400, 719}) ASSERT_EQ(rgb(s, x, y), wall) << x << "," << y;
        // Probes both ends of the haze, the last column before the wall and one just past it.
        for (int x : {haze_x + 1, haze_x + 19, wall_x + 66, haze_x + 103})
            EXPECT_EQ(rgb(s, x, 100), blended(rgb(bg, x, 100), WALL, 5)) << x;
        // The haze covers haze_x + 1 to haze_x + 103; the columns on either side stay bare.
        EXPECT_EQ(rgb(s, haze_x, 100), rgb(bg, haze_x, 100));
        EXPECT_EQ(rgb(s, haze_x + 104, 100), rgb(bg, haze_x + 104, 100));
    }
}

TEST_F(ShotTool, TheShipFliesUnderTheFlippedFloorStrip) {
    // The portal's column 2 is world x 120, where the cube starts. The far block keeps the level
    // from completing before frame 80.
    const char* ship = R"({"objects": [{"id": "shipportal", "gx": 2, "gy": 9}, {"id": "block", "gx": 2000, "gy": 2}]})";
    struct Case {
        const char* level;
        bool strip;
    };
    // The cube run is the control: without the ship the same rows must show plain background.
    for (const Case& c : {Case{ship, true}, Case{FAR, false}}) {
        SCOPED_TRACE(c.strip ? "ship" : "cube");
        // Both passes use the same file names, so each picture is loaded before the next run
        // replaces it.
        auto frames = shoot(c.level, {"80:top.png"});
        Surface s = picture("top.png");
        const int first = first_tile_x(frames.at(80).cam);
        // 124 * 1.3 - 178 = -16.8, cut to -16, so screen row 0 shows row 16 of the flipped tile
        // and row 61 its last, 77.
        Surface flipped = flip_vertical(tile);
        int mismatches = 0;
        // Settled at 124, the ceiling's strip spans -16 to 61.
        for (int x = 0; x < WIDTH; ++x)
            for (int y = 0; y < 62; ++y)
                mismatches += rgb(s, x, y) != (c.strip ? rgb(flipped, (x - first) % 78, y + 16) : rgb(bg, x, y));
        EXPECT_EQ(mismatches, 0);
        for (int x = 0; x < WIDTH; x += 5) EXPECT_EQ(rgb(s, x, 62), rgb(bg, x, 62)) << x;
    }
}

TEST_F(ShotTool, TheDeathFlashGrowsByFramesWithItsTextsAndNoPlayer) {
    // A block in column 6 stops the cube in frame 18; the restart is in 78.
    const char* level = R"({"objects": [{"id": "block", "gx": 6, "gy": 9}, {"id": "block", "gx": 2000, "gy": 2}]})";
    struct Case {
        int frame;
        int alpha;
        bool texts;
    };
    // The flash gains 6 a frame from the death and stops at 200: frame 51 gives 33 * 6 = 198,
    // frame 52 would give 204. The texts appear from the 11th frame after the death, hence the
    // pair 28 and 29. Frame 77 is the last before the restart.
    const Case cases[] = {{18, 0, false}, {19, 6, false}, {28, 60, false}, {29, 66, true},
                          {51, 198, true}, {52, 200, true}, {77, 200, true}};
    std::vector<std::string> shots;
    for (const Case& c : cases) shots.push_back(std::to_string(c.frame) + ":d" + std::to_string(c.frame) + ".png");
    auto frames = shoot(level, shots, {"--frames", "80"});
    ASSERT_EQ(frames.at(17).state, "running");
    ASSERT_EQ(frames.at(18).state, "dead");
    ASSERT_EQ(frames.at(77).state, "dead");
    // The player stays where it died until the restart, so this one state places it and the block
    // in the later pictures.
    const FrameState& death = frames.at(18);
    const Rect player = Rect::from_reals((death.px - death.cam) * 1.3, death.py * 1.3 - 178, 70, 70);
    // Column 6 starts at world x 360. The cube dies at px 307.2, and 52.8 * 1.3 = 68.64, so the
    // block begins just inside the player's 70 pixels and the scan below must stop there.
    const double block_x = (360 - death.cam) * 1.3;
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        Surface s = picture("d" + std::to_string(c.frame) + ".png");
        // Points above the floor and clear of the texts and the player, so only background and
        // flash mix there.
        for (Point p : {Point{1000, 100}, Point{100, 250}, Point{1200, 500}})
            EXPECT_EQ(rgb(s, p.x, p.y), blended(rgb(bg, p.x, p.y), DEATH, c.alpha)) << p.x << "," << p.y;
        // Holds both text lines, centred at 340 and 390, but neither the cube, which starts at
        // 531, nor the hint at the foot.
        const Rect band{0, 300, WIDTH, 110};
        if (c.texts) {
            expect_colour_only_inside(s, WHITE, band, text_ink("You Died!", 52, WHITE, 640, 340), "title");
            expect_colour_only_inside(s, DIM, band, text_ink("Restarting...", 22, DIM, 640, 390), "line");
        } else {
            EXPECT_EQ(count_colour_in(s, WHITE, band), 0);
        }
        // Only frames 51, 52 and 77 go on to the check below.
        if (c.frame < 48) continue;
        // The burst is gone by now: where the player was shows the
        // background under the flash, up to the block it hit.
        for (int y = player.y; y < player.bottom(); ++y)
            for (int x = player.x; x < std::min<int>(player.right(), trunc_int(block_x)); ++x)
                ASSERT_EQ(rgb(s, x, y), blended(rgb(bg, x, y), DEATH, c.alpha)) << x << "," << y;
    }
}

TEST_F(ShotTool, TheCompletionFlashAndItsTexts) {
    // An empty level completes in frame 24.
    auto frames = shoot(R"({"objects": []})", {"24:c0.png", "34:c10.png", "35:c11.png", "74:c50.png"});
    ASSERT_EQ(frames.at(24).state, "completed");
    ASSERT_EQ(frames.at(23).state, "running");
    struct Case {
        const char* file;
        int alpha;
        bool texts;
    };
    // The number in a name counts frames since completion: c10 is frame 34. The flash gains 4 a
    // frame, so 10 gives 40 and 50 gives 200, and the texts again start with the 11th.
    for (const Case& c : {Case{"c0.png", 0, false}, Case{"c10.png", 40, false}, Case{"c11.png", 44, true},
                          Case{"c50.png", 200, true}}) {
        SCOPED_TRACE(c.file);
        Surface s = picture(c.file);
        EXPECT_EQ(rgb(s, 20, 100), blended(rgb(bg, 20, 100), DONE, c.alpha));
        const Rect band{0, 300, WIDTH, 110};
        if (c.texts) {
            expect_colour_only_inside(s, WHITE, band, text_ink("Level Complete!", 52, WHITE, 640, 340), "title");
            expect_colour_only_inside(s, DIM, band, text_ink("Returning to editor...", 22, DIM, 640, 390), "line");
        } else {
            EXPECT_EQ(count_colour_in(s, WHITE, band), 0);
        }
    }
}

TEST_F(ShotTool, TheHintIsCentredAtTheFoot) {
    shoot(FAR, {"1:hint.png"});
    Surface s = picture("hint.png");
    const Rect hint = text_ink("ESC — back to editor  ·  Space/Click — jump", 14, DIM, 640, 700);
    EXPECT_EQ(hint.centery(), 700);
    // The search starts at row 680, just under the floor's last row.
    expect_colour_only_inside(s, DIM, Rect{0, 680, WIDTH, 40}, hint, "hint");
}

TEST_F(ShotTool, TheHandBackFrameIsTheClearedScreenAndLaterFramesGiveNoPicture) {
    // The empty level hands back in frame 114, the end of the run.
    Result r = run("sim", {write("empty.json", "{}"), "--summary", "--shot", "114:" + path("back.png"), "--shot",
                           "113:" + path("before.png"), "--shot", "200:" + path("never.png")});
    // One picture that never came about makes the run fail, yet the two for frames 113 and 114 are
    // still written.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("frame 200"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("never.png")));
    Surface back = picture("back.png");
    // The alpha is set to 255 to match rgb(); a count equal to the area means no other colour is
    // left.
    EXPECT_EQ(count_colour_in(back, Color{DARK.r, DARK.g, DARK.b, 255}, back.rect()), WIDTH * HEIGHT);
    Surface before = picture("before.png");
    EXPECT_NE(rgb(before, 20, 100), DARK);
}

TEST_F(ShotTool, SeveralPicturesOfOneFrameAreAlike) {
    // Two requests for one frame must both be kept, neither replacing the other.
    shoot(FAR, {"5:a.png", "5:b.png"});
    Surface a = picture("a.png"), b = picture("b.png");
    int differences = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) differences += rgb(a, x, y) != rgb(b, x, y);
    EXPECT_EQ(differences, 0);
}

TEST_F(ShotTool, MalformedShotsAreUsageErrorsAndUnwritableFilesFail) {
    const std::string level = write("far.json", FAR);
    for (const char* bad : {"5", "0:a.png", "x:a.png", "3:", ":a.png", "-2:a.png"}) {
        // Not through shoot(), which would rewrite the argument and expect success.
        Result r = run("sim", {level, "--shot", bad});
        EXPECT_EQ(r.status, 2) << bad;
        // No frame is printed, so the argument is refused before the run starts.
        EXPECT_TRUE(r.lines.empty()) << bad;
        EXPECT_NE(r.err.find("--shot"), std::string::npos) << bad;
    }
    Result missing = run("sim", {level, "--shot"});
    EXPECT_EQ(missing.status, 2);
    // A bad path shows only on writing, hence status 1 rather than 2, and the run still prints its
    // third frame.
    Result unwritable = run("sim", {level, "--frames", "3", "--shot", "2:" + path("no/such/folder/x.png")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.lines.size(), 3u);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

}  // namespace
