// Pixel probes of play-test frames, on pictures of plain colours: where each
// layer lands, in which order, and with which colour.
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "playtest/draw_support.hpp"

namespace {

using namespace draw_support;

class PlaytestDraw : public PlaytestPictures {};

// The floor tile's colour at tile column tx, row ty of the 78 x 78 scaled
// tile, away from the blurred borders between its parts.
Color floor_at(int tx, int ty) {
    if (tx < 10) return FLOOR_MARK;
    return ty < 35 ? FLOOR_TOP : FLOOR_BOTTOM;
}

TEST_F(PlaytestDraw, TheCubeStartsOnTheFloorLineWithTheFloorRowBelow) {
    struct Case {
        const char* what;
        bool icon;
        Color colour;
    };
    // With the icon, its picture; without, the ACCENT box at the player's
    // own corner. Both are 70 x 70 at (156, 531): the centre (191.1, 566.9)
    // and the corner (156.0, 531.8) truncate alike, so the box's last row is
    // 600, just above the floor line at 602.
    const Case cases[] = {{"picture", true, CUBE}, {"fallback", false, ACCENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.icon) res.icon_imgs.erase("cube7");
        auto pt = start(level_of({far_block()}));
        ASSERT_EQ(pt->sim().cam_x, 0.0);
        Surface s = paint(*pt);
        EXPECT_EQ(colour_box(s, c.colour, Rect{0, 0, WIDTH, HEIGHT}), (Rect{156, 531, 70, 70}));
        EXPECT_EQ(count_rgb(s, c.colour), 70 * 70);
        // Background right above, below and beside it; the floor from 602.
        for (Point p : {Point{191, 530}, Point{191, 601}, Point{155, 566}, Point{226, 566}})
            EXPECT_EQ(rgb(s, p.x, p.y), BG) << p.x << "," << p.y;
        EXPECT_EQ(rgb(s, 191, 602 + 10), floor_at(191 % 78, 10));
    }
}

TEST_F(PlaytestDraw, TheFloorIsOneRowOfTilesFrom602To680ThatScrollsWithTheCamera) {
    auto pt = start(level_of({far_block()}));
    // Frames at the start, while the camera falls behind 0 (about -155 at
    // frame 10), when it is back above 0 and further on.
    int done = 0;
    for (int f : {0, 10, 31, 100, 237}) {
        frames(f - done);
        done = f;
        SCOPED_TRACE("frame " + std::to_string(f));
        Surface s = paint(*pt);
        const int tw = 78;
        const int fx = trunc_int(real_mod(-(pt->sim().cam_x * 1.3), tw));
        for (int k = -1; k <= WIDTH / tw + 1; ++k) {
            const int left = fx + k * tw - tw;
            for (int tx : {4, 40}) {
                for (int ty : {5, 70}) {
                    const int x = left + tx;
                    if (x < 0 || x >= WIDTH) continue;
                    ASSERT_EQ(rgb(s, x, 602 + ty), floor_at(tx, ty)) << "tile " << k << " at " << x;
                }
            }
        }
        // One row only: the background above and below it, all along.
        for (int x = 0; x < WIDTH; x += 7) {
            ASSERT_EQ(rgb(s, x, 601), BG) << x;
            ASSERT_EQ(rgb(s, x, 680), BG) << x;
            ASSERT_NE(rgb(s, x, 602), BG) << x;
            ASSERT_NE(rgb(s, x, 679), BG) << x;
        }
    }
}

TEST_F(PlaytestDraw, TheCeilingStripShowsTheFlippedTileInTheFlyingAndRollingModes) {
    struct Case {
        const char* portal;  // nullptr: cube all along
        int frames;
        bool on_screen;
    };
    // A portal in column 2 changes the mode in the first frame. The ship's
    // ceiling descends from far above and settles at 124 (strip at -16.8 to
    // 61.2, truncated to -16); the unflipped ball's and the wave's ceilings
    // stay at -1200.
    const Case cases[] = {
        {nullptr, 100, false},     {"shipportal", 1, false},   {"shipportal", 30, true},
        {"shipportal", 68, true},  {"shipportal", 150, true},  {"ballportal", 40, false},
        {"waveportal", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.portal ? c.portal : "cube") + " frame " + std::to_string(c.frames));
        auto pt = start(c.portal ? level_of({obj(c.portal, 2, 9), far_block()}) : level_of({far_block()}));
        frames(c.frames);
        ASSERT_FALSE(pt->sim().player.dead);
        Surface s = paint(*pt);
        const Rect& ceiling = pt->sim().ceil_rect();
        const int top = trunc_int(ceiling.bottom() * 1.3 - 178 - trunc_int(ceiling.h * 1.3));
        const int fx = trunc_int(real_mod(-(pt->sim().cam_x * 1.3), 78));
        const int x = fx + 40;  // the middle of a tile, right of its mark
        if (!c.on_screen) {
            EXPECT_LT(top + 78, 0);
            EXPECT_EQ(rgb(s, x, 0), BG);
            continue;
        }
        // Flipped: the tile's bottom half on top.
        for (int row = std::max(0, top); row < top + 78; ++row) {
            const int ty = row - top;
            if (ty > 33 && ty < 45) continue;  // the blurred middle
            ASSERT_EQ(rgb(s, x, row), ty < 39 ? FLOOR_BOTTOM : FLOOR_TOP) << "row " << row;
        }
        EXPECT_EQ(rgb(s, x, top + 78), BG);
        if (c.frames >= 68) {
            EXPECT_EQ(top, -16);
        }
    }
}

TEST_F(PlaytestDraw, ObjectsTakeTheirScaledSizesStandingOnTheirCells) {
    struct Case {
        const char* id;
        int gx;
        int gy;
        Color colour;
        Rect drawn;  // on screen, with the camera at 0
    };
    // sx = gx * 78, sy = gy * 78 - 178; pads and portals stand on the bottom
    // of their cell (sy + 78 - height). Row 2 is cut by the screen's top.
    const Case cases[] = {
        {"block", 5, 8, BLOCK, {390, 446, 78, 78}},
        {"spike", 9, 6, SPIKE, {702, 290, 78, 78}},
        {"yelloworb", 12, 4, ORB, {936, 134, 78, 78}},
        {"yellowpad", 7, 9, PAD, {546, 582, 78, 20}},
        {"pinkpad", 11, 9, PAD, {858, 578, 78, 24}},
        {"waveportal", 14, 7, PORTAL, {1092, 305, 78, 141}},
        {"block", 3, 2, BLOCK, {234, 0, 78, 56}},
        {"block", 16, 5, BLOCK, {1248, 212, 32, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.gx) + "," + std::to_string(c.gy));
        auto pt = start(level_of({obj(c.id, c.gx, c.gy), far_block()}));
        Surface s = paint(*pt);
        EXPECT_EQ(colour_box(s, c.colour, Rect{0, 0, WIDTH, HEIGHT}), c.drawn);
        EXPECT_EQ(count_rgb(s, c.colour), c.drawn.w * c.drawn.h);
    }
}

TEST_F(PlaytestDraw, OverlappingObjectsCoverEachOtherInListOrderAndObjectsWithoutSpritesAreSkipped) {
    // A portal in row 9 reaches 63 px into the cell above it.
    struct Case {
        std::vector<nlohmann::ordered_json> objects;
        Color on_top;
    };
    const Case cases[] = {
        {{obj("waveportal", 6, 9), obj("block", 6, 8)}, BLOCK},
        {{obj("block", 6, 8), obj("waveportal", 6, 9)}, PORTAL},
        {{obj("block", 6, 8), obj("spike", 6, 8)}, SPIKE},
        {{obj("spike", 6, 8), obj("block", 6, 8)}, BLOCK},
        {{obj("spike", 6, 8), obj("gridblock3", 6, 8)}, SPIKE},  // no sprite for gridblock3 here
    };
    for (const Case& c : cases) {
        auto objects = c.objects;
        objects.push_back(far_block());
        auto pt = start(level_of(objects));
        Surface s = paint(*pt);
        // The middle of cell (6, 8): (468 + 39, 446 + 39).
        EXPECT_EQ(rgb(s, 507, 500), c.on_top) << c.objects.front()["id"] << " then " << c.objects[1]["id"];
    }
}

TEST_F(PlaytestDraw, EveryObjectInViewIsDrawnAsTheCameraMoves) {
    // A block above the player in every column, listed in no order.
    std::vector<nlohmann::ordered_json> objects;
    for (int gx = -20; gx < 300; ++gx) objects.push_back(obj("block", gx, 3));
    std::shuffle(objects.begin(), objects.end(), std::mt19937(7));
    objects.push_back(far_block());
    auto pt = start(level_of(objects));
    int done = 0;
    for (int f : {0, 9, 40, 333, 1000}) {
        frames(f - done);
        done = f;
        Surface s = paint(*pt);
        const double cam = pt->sim().cam_x;
        const int y = trunc_int(3 * 60 * 1.3 - 178) + 39;
        for (int gx = -20; gx < 300; ++gx) {
            const double sx = (gx * 60 - cam) * 1.3;
            const int centre = trunc_int(sx) + 39;
            if (centre < 0 || centre >= WIDTH) continue;
            ASSERT_EQ(rgb(s, centre, y), BLOCK) << "frame " << f << " column " << gx;
        }
    }
}

TEST_F(PlaytestDraw, TheEndWallIsFilledInItsColourUnderItsHaze) {
    // An empty level: the end wall stands at world x 420 and the level
    // completes at frame 24.
    auto pt = start(level_of({}));
    for (int f = 1; f <= 20; f += 6) {
        frames(f == 1 ? 1 : 6);
        SCOPED_TRACE("frame " + std::to_string(f));
        Surface s = paint(*pt);
        const double ex = (420 - pt->sim().cam_x) * 1.3;
        const int wall_x = trunc_int(ex);
        const int haze_x = trunc_int(ex - 20);
        // The wall, filled with (100, 200, 255), under the alpha-5 haze of its
        // own colour, which leaves it exactly as it is.
        const Color wall = WALL;
        for (int y : {0, 300, 719}) {
            EXPECT_EQ(rgb(s, wall_x, y), wall);
            EXPECT_EQ(rgb(s, wall_x + 64, y), wall);
        }
        EXPECT_EQ(rgb(s, wall_x + 32, 650), wall);  // over the floor too
        // The haze alone, 19 px each side; the layer's outer columns are clear.
        EXPECT_EQ(rgb(s, haze_x + 1, 300), blended(BG, WALL, 5));
        EXPECT_EQ(rgb(s, haze_x + 103, 300), blended(BG, WALL, 5));
        EXPECT_EQ(rgb(s, haze_x, 300), BG);
        EXPECT_EQ(rgb(s, haze_x + 104, 300), BG);
    }
}

// What the death and the completion flash share: the colour over the whole
// screen at its alpha, seen at probe on the background, and the two texts
// from the 11th frame on.
struct FlashCase {
    int after;  // frames after the death or the completion
    int alpha;
    bool texts;
};

void expect_flash(const Surface& s, Point probe, Color flash, const FlashCase& c, const Rect& title, const Rect& line) {
    EXPECT_EQ(rgb(s, probe.x, probe.y), c.alpha == 0 ? BG : blended(BG, flash, c.alpha));
    EXPECT_EQ(colour_box(s, WHITE, Rect{0, 250, WIDTH, 200}), c.texts ? title : Rect{});
    EXPECT_EQ(colour_box(s, DIM, Rect{0, 250, WIDTH, 200}), c.texts ? line : Rect{});
}

// The flash's alpha, frame by frame after the death: invisible in the frame
// of the death, 6 more a frame up to 200 from the 34th; the texts from the
// 11th; the burst over them; no player at all.
TEST_F(PlaytestDraw, TheDeathOverlayFlashesShowsTheTextsAndTheBurstButNoPlayer) {
    const FlashCase cases[] = {{0, 0, false}, {1, 6, false},  {10, 60, false}, {11, 66, true},
                               {33, 198, true}, {34, 200, true}, {45, 200, true}, {59, 200, true}};
    const Rect title = text_ink("You Died!", 52, WHITE, 640, 340);
    const Rect line = text_ink("Restarting...", 22, DIM, 640, 390);
    // A block in column 6 stops the cube at frame 18: a side crash, with a burst.
    auto pt = start(level_of({obj("block", 6, 9), far_block()}));
    frames(18);
    ASSERT_TRUE(pt->sim().player.dead);
    int done = 0;
    for (const FlashCase& c : cases) {
        frames(c.after - done);
        done = c.after;
        SCOPED_TRACE("frame " + std::to_string(c.after) + " after the death");
        ASSERT_TRUE(pt->sim().player.dead);
        Surface s = paint(*pt);
        expect_flash(s, Point{1000, 100}, DEATH, c, title, line);
        EXPECT_EQ(count_rgb(s, CUBE), 0);
        EXPECT_EQ(count_rgb(s, blended(CUBE, DEATH, c.alpha)), 0);
        for (const DeathParticle& d : pt->sim().looks.death_particles) {
            const int side = std::max(2, trunc_int(8.0 * d.life / 30.0));
            const double sx = (d.x - pt->sim().cam_x) * 1.3, sy = d.y * 1.3 - 178;
            const Rect square{trunc_int(sx - side / 2), trunc_int(sy - side / 2), side, side};
            EXPECT_EQ(rgb(s, square.x, square.y), PARTICLE);
            EXPECT_EQ(rgb(s, square.right() - 1, square.bottom() - 1), PARTICLE);
            if (c.after == 0) {
                EXPECT_EQ(side, 8);
            }
        }
        EXPECT_EQ(pt->sim().looks.death_particles.empty(), c.after >= 30);
    }
}

TEST_F(PlaytestDraw, AHazardDeathFlashesWithoutABurst) {
    // The spike in column 4 kills at frame 9.
    auto pt = start(level_of({obj("spike", 4, 9), far_block()}));
    for (int f = 0; f < 40 && !pt->sim().player.dead; ++f) frame();
    ASSERT_TRUE(pt->sim().player.dead);
    frames(3);
    Surface s = paint(*pt);
    EXPECT_EQ(count_rgb(s, PARTICLE), 0);
    EXPECT_EQ(count_rgb(s, blended(CUBE, DEATH, 18)), 0);
    EXPECT_EQ(rgb(s, 1000, 100), blended(BG, DEATH, 18));
}

// Over the still-drawn player, 4 more a frame up to 200 from the 50th frame;
// the texts from the 11th.
TEST_F(PlaytestDraw, TheCompletionOverlayFlashesOverThePlayer) {
    const FlashCase cases[] = {{0, 0, false},  {1, 4, false},   {10, 40, false}, {11, 44, true},
                               {32, 128, true}, {49, 196, true}, {50, 200, true}, {89, 200, true}};
    const Rect title = text_ink("Level Complete!", 52, WHITE, 640, 340);
    const Rect line = text_ink("Returning to editor...", 22, DIM, 640, 390);
    auto pt = start(level_of({}));
    frames(24);
    ASSERT_TRUE(pt->sim().player.completed);
    int done = 0;
    for (const FlashCase& c : cases) {
        frames(c.after - done);
        done = c.after;
        SCOPED_TRACE("frame " + std::to_string(c.after) + " after the completion");
        ASSERT_EQ(app.scene, pt);
        Surface s = paint(*pt);
        expect_flash(s, Point{20, 100}, DONE, c, title, line);
        // The player spins on to the right, under the flash, until it leaves
        // the screen.
        const PlayerState& p = pt->sim().player;
        const double cx = (p.px + 27 - pt->sim().cam_x) * 1.3;
        const Color cube = c.alpha == 0 ? CUBE : blended(CUBE, DONE, c.alpha);
        EXPECT_EQ(count_rgb(s, cube) > 0, cx < WIDTH + 20) << "centre at " << cx;
    }
}

TEST_F(PlaytestDraw, TheHintIsAlwaysCentredAt640And700) {
    const Rect hint = text_ink(HINT, 14, DIM, 640, 700);
    // "ESC" starts the ink and "jump" ends it; the dashes and the dot are blank.
    EXPECT_EQ(hint.centery(), 700);
    auto pt = start(level_of({obj("block", 6, 9), far_block()}));
    for (int f : {0, 18, 40}) {
        frames(f == 0 ? 0 : f == 18 ? 18 : 22);
        Surface s = paint(*pt);
        EXPECT_EQ(colour_box(s, DIM, Rect{0, 680, WIDTH, 40}), hint) << "frame " << f;
    }
}

TEST_F(PlaytestDraw, ATranslucentBackgroundBlendsOverTheClearedScreen) {
    struct Case {
        bool picture;
        Color expected;
    };
    const Case cases[] = {{true, BG}, {false, blitted(DARK, Color{200, 50, 200}, 180)}};
    for (const Case& c : cases) {
        if (!c.picture) std::filesystem::remove(paths.sprites / "editorandgame" / "other" / "bg.png");
        auto pt = start(level_of({far_block()}));
        Surface s = paint(*pt);
        EXPECT_EQ(rgb(s, 640, 300), c.expected) << (c.picture ? "picture" : "placeholder");
        EXPECT_EQ(rgb(s, 640, 690), c.expected);
    }
}

TEST_F(PlaytestDraw, TheShipCarriesTheCubeUprightAQuarterOfItsHeightUp) {
    struct Case {
        const char* what;
        bool ship_icon;
        bool cube_icon;
        int lift;  // trunc(55 * 0.25) with the ship's picture
    };
    const Case cases[] = {
        {"both", true, true, 13}, {"no ship", false, true, 0}, {"neither", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        res.icon_imgs = icon_sprites();
        if (!c.ship_icon) res.icon_imgs.erase("ship1");
        if (!c.cube_icon) res.icon_imgs.erase("cube7");
        auto pt = start(level_of({obj("shipportal", 2, 9), far_block()}));
        frames(40);
        ASSERT_EQ(pt->sim().player.gamemode, GameMode::Ship);
        Surface s = paint(*pt);
        const PlayerState& p = pt->sim().player;
        const double cx = (p.px + 27 - pt->sim().cam_x) * 1.3, cy = (p.py + 27) * 1.3 - 178;
        EXPECT_EQ(count_rgb(s, SHIP) > 0, c.ship_icon);
        if (c.cube_icon) {
            // Unturned, whatever the ship's angle: exactly 35 x 35.
            EXPECT_EQ(colour_box(s, CUBE, Rect{0, 0, WIDTH, HEIGHT}),
                      (Rect{0, 0, 35, 35}.placed(Anchor::Center, trunc_int(cx), trunc_int(cy - c.lift))));
            EXPECT_EQ(count_rgb(s, CUBE), 35 * 35);
        } else {
            EXPECT_EQ(count_rgb(s, CUBE), 0);
            EXPECT_EQ(count_rgb(s, ACCENT), 0);
        }
    }
}

TEST_F(PlaytestDraw, BallAndWaveShowTheirOwnPictureOrTheCubes) {
    struct Case {
        const char* portal;
        const char* icon;
        bool own;
        Color own_colour;
    };
    const Case cases[] = {
        {"ballportal", "ball1", true, BALL},
        {"ballportal", "ball1", false, BALL},
        {"waveportal", "wave1", true, WAVE},
        {"waveportal", "wave1", false, WAVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.portal) + (c.own ? " with its picture" : " without"));
        res.icon_imgs = icon_sprites();
        if (!c.own) res.icon_imgs.erase(c.icon);
        auto pt = start(level_of({obj(c.portal, 2, 9), far_block()}));
        frames(12);
        Surface s = paint(*pt);
        EXPECT_EQ(count_rgb(s, c.own_colour) > 0, c.own);
        EXPECT_EQ(count_rgb(s, CUBE) > 0, !c.own);
    }
}

// Pictures turn clockwise by the angle: the wave heading down (angle 45)
// points its nose below its centre, heading up (angle -45) above it.
TEST_F(PlaytestDraw, PicturesTurnClockwiseByTheAngle) {
    write_settings(R"({"wave_trail": false})");
    auto pt = start(level_of({obj("waveportal", 2, 9), far_block()}));
    frames(10);
    struct Case {
        bool hold;
        double angle;
        int nose_side;  // -1 above the centre, +1 below
    };
    for (const Case& c : {Case{false, 45.0, 1}, Case{true, -45.0, -1}}) {
        frame({c.hold ? Event::key_down(keys::SPACE) : Event::key_up(keys::SPACE)});
        const PlayerState& p = pt->sim().player;
        ASSERT_EQ(p.gamemode, GameMode::Wave);
        ASSERT_EQ(p.angle, c.angle);
        Surface s = paint(*pt);
        const double cx = (p.px + 27 - pt->sim().cam_x) * 1.3, cy = (p.py + 27) * 1.3 - 178;
        long sum_x = 0, sum_y = 0, n = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (rgb(s, x, y) == WAVE_NOSE) {
                    sum_x += x;
                    sum_y += y;
                    ++n;
                }
        ASSERT_GT(n, 0);
        EXPECT_GT(double(sum_x) / n, cx + 5) << "angle " << c.angle;
        EXPECT_GT(c.nose_side * (double(sum_y) / n - cy), 5) << "angle " << c.angle;
    }
}

// Each trail segment on its own fresh full-screen layer, blended before the
// next: drawn literally here over the same frame without the trail, it must
// give the very pixels of the play-test's own drawing.
TEST_F(PlaytestDraw, TheWaveTrailEqualsItsSegmentsBlendedLayerByLayer) {
    // Without player pictures nothing covers the trail in wave mode.
    res.icon_imgs.erase("cube7");
    res.icon_imgs.erase("wave1");
    const LevelData level = level_of({obj("waveportal", 2, 9), obj("block", 9, 3), obj("spike", 12, 9), far_block()});
    auto with_trail = start(level);
    write_settings(R"({"wave_trail": false})");
    auto without = start(level);
    ASSERT_TRUE(with_trail->wave_trail_enabled());
    ASSERT_FALSE(without->wave_trail_enabled());
    for (int f = 1; f <= 60; ++f) {
        std::vector<Event> events;
        if (f % 16 == 5) events.push_back(Event::key_down(keys::SPACE));
        if (f % 16 == 13) events.push_back(Event::key_up(keys::SPACE));
        for (auto* pt : {&with_trail, &without})
            for (const Event& e : events) (*pt)->handle_event(e);
        with_trail->update();
        without->update();
        // The layers over the trail (the player, the overlays) need a
        // running wave for this comparison.
        ASSERT_FALSE(with_trail->sim().player.dead);
        ASSERT_FALSE(with_trail->sim().player.completed);
        const auto& trail = with_trail->sim().looks.trail;
        if (f % 6 != 0 && trail.size() != 2 && trail.size() != 20) continue;
        SCOPED_TRACE("frame " + std::to_string(f) + ", " + std::to_string(trail.size()) + " points");
        Surface expected = paint(*without);
        const double cam = with_trail->sim().cam_x;
        const std::size_t n = trail.size();
        for (std::size_t i = 0; n >= 2 && i + 1 < n; ++i) {
            const int alpha = trunc_int(255.0 * i / n);
            const double x1 = (trail[i].x + 27 - cam) * 1.3, y1 = (trail[i].y + 27) * 1.3 - 178;
            const double x2 = (trail[i + 1].x + 27 - cam) * 1.3, y2 = (trail[i + 1].y + 27) * 1.3 - 178;
            // The full-screen layer is transparent beyond the segment's reach,
            // so only that part of it is built; a whole-pixel shift keeps the
            // line's pixels.
            const int left = static_cast<int>(std::floor(std::min(x1, x2))) - 30;
            const int top = static_cast<int>(std::floor(std::min(y1, y2))) - 30;
            const int right = static_cast<int>(std::ceil(std::max(x1, x2))) + 30;
            const int bottom = static_cast<int>(std::ceil(std::max(y1, y2))) + 30;
            Surface layer = Surface::create(right - left, bottom - top);
            draw_line(layer, x1 - left, y1 - top, x2 - left, y2 - top,
                      Color{150, 150, 150, static_cast<std::uint8_t>(alpha)}, 42);
            composite(expected, layer, left, top);
        }
        Surface actual = paint(*with_trail);
        int differences = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) differences += rgb(actual, x, y) != rgb(expected, x, y);
        ASSERT_EQ(differences, 0);
        if (n == 20) {
            // The newest segment is at alpha 229 and shows.
            const TrailPoint& last = trail.back();
            EXPECT_NE(rgb(actual, trunc_int((last.x + 27 - cam) * 1.3), trunc_int((last.y + 27) * 1.3 - 178)),
                      rgb(paint(*without), trunc_int((last.x + 27 - cam) * 1.3), trunc_int((last.y + 27) * 1.3 - 178)));
        }
    }
}

}  // namespace
