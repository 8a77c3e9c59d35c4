#pragma once

#include <cstdint>

// An RGB colour with an alpha; alpha 255 is opaque.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color with_alpha(int alpha) const {
        return Color{r, g, b, static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha)};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Every named colour of the program, by the role it plays; each name has one
// value. A screen that needs a new shade names it here.

// The program's own palette, used everywhere.
constexpr Color WHITE{255, 255, 255};
constexpr Color DARK{20, 20, 30};
constexpr Color PANEL{30, 30, 45};
constexpr Color ACCENT{255, 200, 50};
constexpr Color DIM{120, 120, 140};
constexpr Color GRID_C{50, 50, 70};
constexpr Color RED{220, 50, 50};

// Buttons, tabs and list items. A choice rests at BUTTON_FILL, lights at
// BUTTON_HOVER_FILL under the pointer and shows BUTTON_ACTIVE_FILL while
// chosen; a push button (Back, Save, the trail switch) stands a shade up,
// resting at the hover fill and lighting at the active one.
constexpr Color BUTTON_FILL{35, 35, 55};
constexpr Color BUTTON_HOVER_FILL{50, 50, 85};
constexpr Color BUTTON_ACTIVE_FILL{70, 70, 110};
constexpr Color BUTTON_OUTLINE{60, 60, 95};
// The panel of a dialog drawn over a menu background.
constexpr Color DIALOG_FILL{28, 28, 42};
// The sunken track of a slider, and the well of a list.
constexpr Color TRACK_FILL{20, 20, 35};
// The outline of a field showing a value: a colour swatch, a name box.
constexpr Color FIELD_OUTLINE{80, 80, 120};
// A one-pixel line parting two regions of a screen.
constexpr Color DIVIDER{55, 55, 80};
// A switch that is on or off.
constexpr Color SWITCH_ON{100, 200, 100};
constexpr Color SWITCH_OFF{100, 100, 100};

// The icon editor's cards and preview panel.
constexpr Color ICON_CARD_FILL{30, 30, 50};
constexpr Color ICON_CARD_CHOSEN_FILL{70, 70, 120};
constexpr Color ICON_PREVIEW_FILL{22, 22, 38};
constexpr Color ICON_PREVIEW_OUTLINE{55, 55, 85};

// The level list's cards.
constexpr Color LEVEL_CARD_FILL{55, 55, 80};
constexpr Color LEVEL_CARD_HOVER_FILL{75, 75, 110};
constexpr Color LEVEL_CARD_OUTLINE{90, 90, 120};

// The level options screen's name box.
constexpr Color NAME_FIELD_FILL{40, 40, 65};
constexpr Color NAME_FIELD_EDITING_FILL{60, 60, 100};

// The level editor.
constexpr Color EDITOR_TOP_BAR{15, 15, 25};
constexpr Color EDITOR_NAME_BOX{50, 50, 80};
constexpr Color EDITOR_TAB_COLUMN{18, 18, 30};
constexpr Color EDITOR_TAB_ACTIVE{55, 55, 90};
constexpr Color EDITOR_TAB_IDLE{28, 28, 45};
constexpr Color EDITOR_SCROLL_BAR{20, 20, 32};
constexpr Color EDITOR_SCROLL_BAR_EDGE{50, 50, 70};
constexpr Color EDITOR_THUMB{80, 80, 120};
constexpr Color EDITOR_THUMB_EDGE{100, 100, 150};
constexpr Color EDITOR_TOOL_OUTLINE{70, 70, 100};
constexpr Color EDITOR_PALETTE_ITEM_CHOSEN{60, 60, 90};
constexpr Color EDITOR_ERASER_BOX{180, 40, 40};
constexpr Color EDITOR_SELECTION{100, 200, 255};
constexpr Color EDITOR_ERASE_PREVIEW{255, 60, 60, 80};
constexpr Color EDITOR_PLACE_PREVIEW{255, 200, 50, 70};

// The play-test.
constexpr Color PLAY_END_WALL{100, 200, 255};
constexpr Color PLAY_DEATH_FLASH{220, 50, 50};
constexpr Color PLAY_DEATH_PARTICLE{255, 100, 100};
constexpr Color PLAY_COMPLETION_FLASH{100, 200, 255};
constexpr Color PLAY_WAVE_TRAIL{150, 150, 150};

// What stands in for a missing picture: translucent magenta, and a flat
// floor tile in colour or in grey.
constexpr Color PLACEHOLDER_COLOR{200, 50, 200, 180};
constexpr Color FLOOR_FALLBACK_COLOR{60, 80, 140};
constexpr Color FLOOR_FALLBACK_GRAY{160, 160, 160};
