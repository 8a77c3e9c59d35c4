// The editor's view: zooming the grid about a column, and jumping to the
// level's start and its last object.
#include <algorithm>

#include "editor/level_editor.hpp"

using namespace editor_layout;

namespace {

bool is_zoom_in_key(Keycode k) { return k == '=' || k == '+' || k == keys::KP_PLUS; }
bool is_zoom_out_key(Keycode k) { return k == '-' || k == keys::KP_MINUS; }
bool is_zoom_reset_key(Keycode k) { return k == '0' || k == keys::KP_0; }

}  // namespace

bool LevelEditor::view_key(const Event& e) {
    if (e.key == keys::HOME) {
        set_camera(0);
        return true;
    }
    if (e.key == keys::END) {
        jump_to_end();
        return true;
    }
    if (!app_.res.platform.modifiers().ctrl) return false;
    // From the keyboard the zoom keeps the column under the pointer when it
    // is over the canvas, else the canvas's middle one.
    const Point p = app_.res.platform.pointer();
    const int pivot = canvas_rect().collidepoint(p) ? p.x : canvas_rect().centerx();
    if (is_zoom_in_key(e.key)) {
        zoom_by(-1, pivot);
    } else if (is_zoom_out_key(e.key)) {
        zoom_by(1, pivot);
    } else if (is_zoom_reset_key(e.key)) {
        zoom_to(0, pivot);
    } else {
        return false;
    }
    return true;
}

void LevelEditor::zoom_by(int steps, int pivot_sx) {
    zoom_to(std::clamp(zoom_ + steps, 0, ZOOM_STEPS - 1), pivot_sx);
}

void LevelEditor::zoom_to(int zoom, int pivot_sx) {
    if (zoom == zoom_) return;
    // Back through the zooms made at this place, while each left the view
    // the next one started from: reaching the zoom asked for returns to the
    // view it had then.
    int z = zoom_, cam = camera_x_;
    for (std::size_t i = zoom_returns_.size(); i-- > 0;) {
        const ZoomReturn& r = zoom_returns_[i];
        if (r.zoom_after != z || r.camera_after != cam || r.pivot_sx != pivot_sx) break;
        z = r.zoom;
        cam = r.camera_x;
        if (z == zoom) {
            zoom_returns_.resize(i);
            zoom_ = zoom;
            camera_x_ = cam;
            return;
        }
    }
    // A view moved since the last zoom forgets the views zooms left.
    if (!zoom_returns_.empty() &&
        (zoom_returns_.back().camera_after != camera_x_ || zoom_returns_.back().zoom_after != zoom_))
        zoom_returns_.clear();
    const int pivot_wx = screen_to_world({pivot_sx, 0}).x;
    ZoomReturn left{zoom_, camera_x_, pivot_sx, 0, zoom};
    zoom_ = zoom;
    camera_x_ = zoomed_camera(pivot_wx, pivot_sx, cell_px());
    left.camera_after = camera_x_;
    // Bounded: a long session of zooms at one place keeps the latest.
    if (zoom_returns_.size() >= 64) zoom_returns_.erase(zoom_returns_.begin());
    zoom_returns_.push_back(left);
}

void LevelEditor::set_camera(int camera_x) {
    camera_x_ = camera_on_pixel(std::clamp(camera_x, 0, MAX_CAMERA_X), cell_px());
}

void LevelEditor::jump_to_end() {
    // The last object's column shows at the canvas's right edge, or at its
    // left when the whole level fits from the start.
    int last = -1;
    for (std::size_t i = 0; i < objects().size(); ++i)
        if (const auto cell = object_cell(objects(), i)) last = std::max(last, cell->gx);
    if (last < 0) {
        set_camera(0);
        return;
    }
    const int shown = (canvas_rect().w / cell_px()) * CELL;
    set_camera((last + 1) * CELL - shown);
}
