#pragma once

#include "media/rect.hpp"

// Where the level settings screen puts its regions. Fixed numbers, computed
// on demand so that hit-testing and drawing always agree.
namespace level_settings_layout {

constexpr int SLIDER_W = 280;
constexpr int MUSIC_ITEM_H = 44;
constexpr int WHEEL_STEP = 20;

Rect panel_rect();
Rect tab_colors_rect();
Rect tab_music_rect();
Rect bg_color_rect();
Rect ground_color_rect();
// The slider of component c (0 red, 1 green, 2 blue): beside the background
// swatch while the background is edited, else beside the ground swatch.
Rect color_slider_rect(int c, bool editing_bg);
Rect music_list_rect();
// Item i of the music list scrolled by scroll pixels. Items are not clipped
// to the list.
Rect music_item_rect(int i, int scroll);
// Whether an item is shown and can be hit: it is skipped only when it lies
// wholly above or wholly below the list.
bool music_item_in_list(Rect item);
Rect save_btn_rect();

// The largest scroll of a list of count files: never below 0.
int max_music_scroll(int count);
// The scroll that centres item index in the list as far as the ends allow.
int scroll_to_selected(int index, int count);

}  // namespace level_settings_layout
