/*
 * Checks the editor's geometry as plain arithmetic: fixed rectangles, conversions between screen,
 * world and cell, and the camera moves that scrolling gives. The layout functions are called
 * directly with numbers, with no editor set up, and tables pair their results with values worked
 * out beforehand. On the canvas, world x is screen x - 70 + camera and world y is screen y + 54.
 */
#include <gtest/gtest.h>

#include "content/catalogue.hpp"
#include "editor/editor_layout.hpp"

using namespace editor_layout;

namespace {

// The bands stack without gaps: the canvas ends at 36 + 570 = 606, the scroll bar at 620 and the
// palette at 720.
TEST(EditorLayout, RegionsHaveTheirFixedRectangles) {
    struct Case {
        const char* name;
        Rect got;
        Rect want;
    } cases[] = {
        {"name box", name_rect(), {8, 4, 400, 28}},
        {"settings button", settings_btn_rect(), {1204, 4, 28, 28}},
        {"play button", play_btn_rect(), {1236, 4, 28, 28}},
        {"tab column", left_tab_rect(), {0, 36, 70, 684}},
        {"build tab", build_tab_rect(), {0, 46, 70, 60}},
        {"edit tab", edit_tab_rect(), {0, 116, 70, 60}},
        {"canvas", canvas_rect(), {70, 36, 1210, 570}},
        {"scroll bar", scrollbar_rect(), {70, 606, 1210, 14}},
        {"palette panel", pal_panel_rect(), {70, 620, 1210, 100}},
        {"move button", tool_button_rect(EditTool::Move), {90, 640, 140, 60}},
        {"rotate button", tool_button_rect(EditTool::Rotate), {250, 640, 140, 60}},
        {"delete button", tool_button_rect(EditTool::Delete), {410, 640, 140, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(CANVAS_BOTTOM, 606);
    EXPECT_EQ(FLOOR_SCREEN_Y, 546);
    EXPECT_EQ(MAX_PAL_SCROLL, 720);
    EXPECT_EQ(static_cast<int>(PALETTE.size()), PALETTE_ITEMS);
}

TEST(EditorLayout, ScreenWorldAndCellAgree) {
    struct Case {
        int camera;
        Point screen;
        Point world;
        Cell cell;
    } cases[] = {
        {0, {70, 36}, {0, 90}, {0, 1}},
        {0, {1279, 605}, {1209, 659}, {20, 10}},
        {0, {70, 546}, {0, 600}, {0, 10}},
        {0, {129, 545}, {59, 599}, {0, 9}},
        {125, {70, 300}, {125, 354}, {2, 5}},
        {10720, {1279, 300}, {11929, 354}, {198, 5}},
    };
    // The same pair is checked both ways, so the conversions must stay exact inverses. At camera
    // 125, screen (70, 300) is world (125, 354), which rounds down to cell (2, 5).
    for (const Case& c : cases) {
        EXPECT_EQ(screen_to_world(c.screen, c.camera), c.world) << c.camera;
        EXPECT_EQ(world_to_screen(c.world, c.camera), c.screen) << c.camera;
        EXPECT_EQ(world_to_grid(c.world.x, c.world.y), c.cell) << c.camera;
    }
    // A cell's corner may lie left of the canvas.
    EXPECT_EQ(world_to_screen({2 * 60, 5 * 60}, 125), (Point{65, 246}));
}

// Plain integer division would put -1 in cell 0, together with 59; rounded down, -1 and -60 give
// cell -1 and -61 gives -2.
TEST(EditorLayout, WorldToGridRoundsTowardNegativeInfinity) {
    struct Case {
        int wx, wy;
        Cell cell;
    } cases[] = {
        {-1, -1, {-1, -1}}, {59, 59, {0, 0}}, {60, 60, {1, 1}},  {-60, 0, {-1, 0}},
        {-61, 0, {-2, 0}},  {0, -60, {0, -1}}, {-119, -121, {-2, -3}},
    };
    for (const Case& c : cases) EXPECT_EQ(world_to_grid(c.wx, c.wy), c.cell) << c.wx << "," << c.wy;
}

TEST(EditorLayout, PaletteItemsFollowTheScroll) {
    struct Case {
        int i, scroll, x;
    } cases[] = {{0, 0, 70}, {11, 0, 1170}, {12, 0, 1270}, {19, 720, 1250}, {0, 720, -650}, {7, 360, 410}};
    for (const Case& c : cases) {
        EXPECT_EQ(pal_item_rect(c.i, c.scroll), (Rect{c.x, 620, 100, 100})) << c.i << " at " << c.scroll;
    }
}

TEST(EditorLayout, EveryPalettePointHitsExactlyOneItem) {
    for (int scroll : {0, 1, 360, 719, 720}) {
        const Rect panel = pal_panel_rect();
        for (int x = panel.x; x < panel.right(); x += 7) {
            int hits = 0;
            // A shared edge must count once: at scroll 0, x 770 ends item 6 and starts item 7.
            for (int i = 0; i < PALETTE_ITEMS; ++i) hits += pal_item_rect(i, scroll).collidepoint(x, 650);
            EXPECT_EQ(hits, 1) << "x " << x << " scroll " << scroll;
        }
    }
}

TEST(EditorLayout, ScrollBarThumbTravelsTheBarAndBeyond) {
    struct Case {
        int camera, x;
    } cases[] = {{0, 70}, {60, 76}, {5360, 614}, {10720, 1158}, {10780, 1164}};
    // The thumb has 1210 - 122 = 1088 pixels of travel for 10720 of camera, so camera 5360 puts it
    // at 70 + 544 = 614.
    for (const Case& c : cases) EXPECT_EQ(scrollbar_thumb_rect(c.camera), (Rect{c.x, 608, 122, 10})) << c.camera;
}

// A bar drag ends between 0 and 10720 even when it starts beyond. Panning subtracts the pointer's
// distance and the wheel adds 60 a notch; both stop only at 0, so cameras past 10720 do occur.
TEST(EditorLayout, CameraMovesOfDragsAndWheel) {
    struct Case {
        const char* what;
        int got, want;
    } cases[] = {
        {"bar drag one pixel", scroll_drag_camera(0, 1), 8},
        {"bar drag truncates toward zero", scroll_drag_camera(100, -1), 92},
        {"bar drag clamps high", scroll_drag_camera(12000, 1), 10720},
        {"bar drag clamps past 10720 at once", scroll_drag_camera(20000, -1), 10720},
        {"bar drag clamps low", scroll_drag_camera(0, -300), 0},
        {"bar drag whole width", scroll_drag_camera(0, 1280), 10720},
        {"pan left moves right", pan_camera(100, -50), 150},
        {"pan stops at 0", pan_camera(100, 500), 0},
        {"pan has no bound at 10720", pan_camera(10700, -1000), 11700},
        {"wheel away moves a cell right", wheel_camera(0, 1), 60},
        {"wheel past 10720", wheel_camera(10700, 2), 10820},
        {"wheel stops at 0", wheel_camera(30, -1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
