/*
 * Turns drags, wheel turns and zooms into camera positions, and a camera position into the
 * scroll-bar thumb. Camera sums are made in long long and clamped before narrowing to int, so a
 * sum beyond int's range lands on a bound.
 */
#include "editor/editor_layout.hpp"

#include <algorithm>

namespace editor_layout {

Rect scrollbar_thumb_rect(int camera_x) {
    const Rect bar = scrollbar_rect();
    constexpr double course_w = EDITOR_COLS * CELL;
    const double ratio = std::min(1.0, bar.w / course_w);
    const int thumb_w = std::max(40, static_cast<int>(bar.w * ratio));
    // A course no wider than the window makes MAX_SCROLL_CAMERA 0; the thumb then stays at the
    // bar's left end instead of dividing by zero.
    const double travel = MAX_SCROLL_CAMERA > 0 ? camera_x / static_cast<double>(MAX_SCROLL_CAMERA) : 0.0;
    const Rect placed = Rect::from_reals(bar.x + travel * (bar.w - thumb_w), 0, 0, 0);
    return {placed.x, bar.y + 2, thumb_w, bar.h - 4};
}

int scroll_drag_camera(int scroll_cam_start, int dx) {
    const double moved = static_cast<double>(dx) * MAX_SCROLL_CAMERA / WIDTH;
    const long long cam = static_cast<long long>(scroll_cam_start) + Rect::from_reals(moved, 0, 0, 0).x;
    return static_cast<int>(std::clamp<long long>(cam, 0, MAX_SCROLL_CAMERA));
}

int pan_camera(int cam_start_x, int dx) {
    const long long cam = static_cast<long long>(cam_start_x) - dx;
    return static_cast<int>(std::clamp<long long>(cam, 0, MAX_CAMERA_X));
}

int wheel_camera(int camera_x, int wheel_y) {
    const long long cam = static_cast<long long>(camera_x) + 60LL * wheel_y;
    return static_cast<int>(std::clamp<long long>(cam, 0, MAX_CAMERA_X));
}

int zoomed_camera(int pivot_wx, int pivot_sx, int cell_px) {
    // At half-size cells, a pivot 100 pixels into the canvas puts the camera 200 world pixels left
    // of pivot_wx.
    const long long cam = static_cast<long long>(pivot_wx) - static_cast<long long>(pivot_sx - LEFT_TAB_W) * (CELL / cell_px);
    // Rounding down follows the clamp, and cannot take a camera of 0 or more below 0.
    return camera_on_pixel(static_cast<int>(std::clamp<long long>(cam, 0, MAX_CAMERA_X)), cell_px);
}

}  // namespace editor_layout
