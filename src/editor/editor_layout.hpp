#pragma once

#include <cstddef>
#include <functional>

#include "content/catalogue.hpp"
#include "content/world.hpp"
#include "media/rect.hpp"
#include "storage/level/level_document.hpp"

// The level editor's fixed regions and its three coordinate systems: screen
// pixels, world pixels and grid cells. Nothing here is stored; every rectangle
// is computed from these numbers, the camera and the palette scroll, so that
// what is hit-tested is what is drawn.

constexpr int TOPBAR_H = 36;
constexpr int LEFT_TAB_W = 70;
constexpr int PALETTE_H = 100;
constexpr int PALETTE_ITEM_W = 100;
constexpr int SCROLLBAR_H = 14;
// The course width the scroll bar spans, in cells.
constexpr int EDITOR_COLS = 200;

// Where the canvas ends and the scroll bar begins, and where the floor's top
// edge (world y 600) is shown: the world never scrolls vertically.
constexpr int CANVAS_BOTTOM = HEIGHT - PALETTE_H - SCROLLBAR_H;
constexpr int FLOOR_SCREEN_Y = CANVAS_BOTTOM - CELL;

// The palette holds its items (PALETTE) of PALETTE_ITEM_W; it scrolls until the last
// one's right edge meets the window's.
constexpr int PALETTE_ITEMS = static_cast<int>(PALETTE_SIZE);
constexpr int MAX_PAL_SCROLL = PALETTE_ITEMS * PALETTE_ITEM_W - WIDTH;
// The largest camera the scroll bar gives: the course width less the window's
// (not the canvas's) width.
constexpr int MAX_SCROLL_CAMERA = EDITOR_COLS * CELL - WIDTH > 0 ? EDITOR_COLS * CELL - WIDTH : 0;
// The wheel and the middle-button pan have no bound of their own; this one
// keeps every column the pointer can reach within what a level file can hold
// (a million cells), far beyond any course a user builds.
constexpr int MAX_CAMERA_X = MAX_GRID_COORD * CELL - WIDTH;

// One grid cell.
struct Cell {
    int gx = 0;
    int gy = 0;
    friend constexpr bool operator==(Cell, Cell) = default;
};

struct CellHash {
    std::size_t operator()(Cell c) const noexcept {
        return std::hash<long long>{}((static_cast<long long>(c.gx) << 32) ^ static_cast<unsigned int>(c.gy));
    }
};

enum class EditorTab { Build, Edit };
enum class EditTool { Move, Rotate, Delete };

namespace editor_layout {

constexpr Rect topbar_rect() { return {0, 0, WIDTH, TOPBAR_H}; }
constexpr Rect name_rect() { return {8, 4, 400, 28}; }
constexpr Rect settings_btn_rect() { return {WIDTH - 76, 4, 28, 28}; }
constexpr Rect play_btn_rect() { return {WIDTH - 44, 4, 28, 28}; }
constexpr Rect left_tab_rect() { return {0, TOPBAR_H, LEFT_TAB_W, HEIGHT - TOPBAR_H}; }
constexpr Rect build_tab_rect() { return {0, TOPBAR_H + 10, LEFT_TAB_W, 60}; }
constexpr Rect edit_tab_rect() { return {0, TOPBAR_H + 80, LEFT_TAB_W, 60}; }
constexpr Rect canvas_rect() { return {LEFT_TAB_W, TOPBAR_H, WIDTH - LEFT_TAB_W, CANVAS_BOTTOM - TOPBAR_H}; }
constexpr Rect scrollbar_rect() { return {LEFT_TAB_W, CANVAS_BOTTOM, WIDTH - LEFT_TAB_W, SCROLLBAR_H}; }
constexpr Rect pal_panel_rect() { return {LEFT_TAB_W, HEIGHT - PALETTE_H, WIDTH - LEFT_TAB_W, PALETTE_H}; }

// The Move, Rotate and Delete buttons of the edit tab, side by side.
constexpr Rect tool_button_rect(EditTool tool) {
    const int i = tool == EditTool::Move ? 0 : tool == EditTool::Rotate ? 1 : 2;
    return {LEFT_TAB_W + 20 + 160 * i, HEIGHT - PALETTE_H + 20, 140, 60};
}

// Palette item i (in PALETTE's order), scrolled pal_scroll pixels left. Not
// clipped to the panel: an item scrolled partly past it keeps its rectangle.
constexpr Rect pal_item_rect(int i, int pal_scroll) {
    return {LEFT_TAB_W + i * PALETTE_ITEM_W - pal_scroll, HEIGHT - PALETTE_H, PALETTE_ITEM_W, PALETTE_H};
}

// The two directions of the screen/world mapping; exact inverses.
constexpr Point world_to_screen(Point w, int camera_x) {
    return {w.x - camera_x + LEFT_TAB_W, FLOOR_SCREEN_Y + (w.y - FLOOR_GY * CELL)};
}
constexpr Point screen_to_world(Point s, int camera_x) {
    return {s.x - LEFT_TAB_W + camera_x, s.y - FLOOR_SCREEN_Y + FLOOR_GY * CELL};
}

// The same mapping with cells shown cell_px pixels wide (a divisor of CELL):
// the floor's top edge stays at FLOOR_SCREEN_Y and the camera's world x at
// the canvas's left edge. A camera that is a multiple of CELL / cell_px puts
// every cell edge on a whole screen pixel, so the cell under a pixel is the
// cell drawn there.
constexpr Point world_to_screen(Point w, int camera_x, int cell_px) {
    const int k = CELL / cell_px;
    return {floor_div(w.x - camera_x, k) + LEFT_TAB_W, FLOOR_SCREEN_Y + floor_div(w.y - FLOOR_GY * CELL, k)};
}
constexpr Point screen_to_world(Point s, int camera_x, int cell_px) {
    const int k = CELL / cell_px;
    return {(s.x - LEFT_TAB_W) * k + camera_x, (s.y - FLOOR_SCREEN_Y) * k + FLOOR_GY * CELL};
}

// The cell sizes the view zooms through, from the closest.
constexpr int ZOOM_CELL_PX[] = {CELL, CELL / 2, CELL / 4};
constexpr int ZOOM_STEPS = 3;
// The camera of a view zoomed to cell_px keeping world x pivot_wx at screen x
// pivot_sx, held within 0..MAX_CAMERA_X and on a whole screen pixel.
int zoomed_camera(int pivot_wx, int pivot_sx, int cell_px);
// A camera rounded down onto a whole screen pixel of cell_px cells.
constexpr int camera_on_pixel(int camera_x, int cell_px) { return camera_x - floor_mod(camera_x, CELL / cell_px); }

// The scroll-bar thumb: as wide as the canvas is of the course (at least 40),
// travelling the bar as the camera goes from 0 to MAX_SCROLL_CAMERA, and on
// past the bar's end beyond that.
Rect scrollbar_thumb_rect(int camera_x);

// The camera while the scroll bar is dragged dx pixels from where the drag
// began: one pointer pixel is MAX_SCROLL_CAMERA / WIDTH world pixels, the
// product truncated, the sum held within 0..MAX_SCROLL_CAMERA.
int scroll_drag_camera(int scroll_cam_start, int dx);

// The camera after a middle-button pan dx pixels from where it began.
int pan_camera(int cam_start_x, int dx);

// The camera after a wheel turn of wheel_y notches: a cell a notch.
int wheel_camera(int camera_x, int wheel_y);

}  // namespace editor_layout

// The cell that holds a world point: division rounding toward negative
// infinity, so world x -1 is column -1.
constexpr Cell world_to_grid(int wx, int wy) { return {floor_div(wx, CELL), floor_div(wy, CELL)}; }
