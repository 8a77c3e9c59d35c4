#pragma once

#include <string>
#include <string_view>

#include "content/player_modes.hpp"
#include "media/rect.hpp"

// Where the icon editor puts its tabs, cards and preview, and how it names
// an icon. Fixed numbers, computed on demand so that hit-testing and drawing
// always agree.
namespace icon_editor_layout {

// A tab for each player mode.
constexpr int TAB_COUNT = static_cast<int>(MODE_COUNT);
constexpr int TAB_W = 128;
constexpr int TAB_H = 134;
constexpr int TAB_GAP = 6;
constexpr int COLS = 5;
constexpr int CARD_W = 108;
constexpr int CARD_H = 108;
constexpr int CARD_GAP = 14;
constexpr int GRID_TOP = 282;
constexpr int GRID_BOT_OFFSET = 40;
constexpr int WHEEL_STEP = 28;

Rect tab_rect(int i);
// Card i of a tab's table, counted from 0 in table order, at a scroll.
Rect card_rect(int i, int scroll);
// The cards are clipped to this area.
Rect card_area();
// Whether a card is drawn: it is skipped only when it lies wholly above or
// wholly below the card area. A press hits a card by its rectangle alone.
bool card_in_area(Rect card);
Rect preview_rect();

// The caption under the preview: each mode's id (cube, ship, ball, wave)
// in capitals followed by a blank, the ends trimmed ("cube11" gives "CUBE 11").
std::string icon_caption(std::string_view id);

}  // namespace icon_editor_layout
