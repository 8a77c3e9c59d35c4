/*
 * Computes the screen's rectangles as offsets from a panel centred in WIDTH by HEIGHT, so that
 * they move with it, and the list's scroll in pixels against its fixed height.
 */
#include "editor/level_settings_layout.hpp"

#include <algorithm>

#include "app/widgets.hpp"
#include "content/world.hpp"

namespace level_settings_layout {

namespace {
constexpr int PANEL_W = 560;
constexpr int PANEL_H = 440;
constexpr int LIST_H = 260;
}  // namespace

Rect panel_rect() { return Rect{WIDTH / 2 - PANEL_W / 2, HEIGHT / 2 - PANEL_H / 2, PANEL_W, PANEL_H}; }

Rect tab_colors_rect() { return Rect{panel_rect().x + 30, panel_rect().y + 70, 240, 40}; }

Rect tab_music_rect() { return Rect{panel_rect().x + 290, panel_rect().y + 70, 240, 40}; }

Rect bg_color_rect() { return Rect{panel_rect().x + 30, panel_rect().y + 130, 180, 50}; }

Rect ground_color_rect() { return Rect{panel_rect().x + 30, panel_rect().y + 200, 180, 50}; }

Rect color_slider_rect(int c, bool editing_bg) {
    Rect p = panel_rect();
    int top = p.y + (editing_bg ? 130 : 200);
    return Rect{p.x + 240, top + 30 * c, SLIDER_W, 24};
}

Rect music_list_rect() { return Rect{panel_rect().x + 30, panel_rect().y + 130, 500, LIST_H}; }

Rect music_item_rect(int i, int scroll) {
    Rect list = music_list_rect();
    return Rect{list.x, list.y + MUSIC_ITEM_H * i - scroll, list.w, MUSIC_ITEM_H};
}

// Touching edges count as inside: at scroll 44 item 0 ends exactly at the list's top and is still
// shown. At scroll 0 item 6 starts at 264, past the height of 260, and is skipped.
bool music_item_in_list(Rect item) {
    Rect list = music_list_rect();
    return !(item.bottom() < list.top() || item.top() > list.bottom());
}

Rect save_btn_rect() {
    Rect p = panel_rect();
    return Rect{p.centerx() - 70, p.bottom() - 55, 140, 40};
}

int max_music_scroll(int count) { return max_list_scroll(count, MUSIC_ITEM_H, LIST_H); }

int scroll_to_selected(int index, int count) {
    // Integer halves: the item's centre lands on the list's centre.
    int centred = MUSIC_ITEM_H * index - LIST_H / 2 + MUSIC_ITEM_H / 2;
    // Index 5 gives 220 - 130 + 22 = 112; index 0 gives -108, which the clamp raises to 0.
    return std::clamp(centred, 0, max_music_scroll(count));
}

}  // namespace level_settings_layout
