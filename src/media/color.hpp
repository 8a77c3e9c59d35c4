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

// The named colours the screens share, by the role they play; each name has
// one value. A screen's own shades are named in its folder.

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

// A level's colours while its settings name none: the background a new
// level's file writes, and the ground, which the flat floor tile also takes.
constexpr Color LEVEL_DEFAULT_BACKGROUND{50, 50, 80};
constexpr Color LEVEL_DEFAULT_GROUND{60, 80, 140};

// What stands in for a missing picture: translucent magenta, and a flat
// floor tile in colour or in grey.
constexpr Color PLACEHOLDER_COLOR{200, 50, 200, 180};
constexpr Color FLOOR_FALLBACK_COLOR = LEVEL_DEFAULT_GROUND;
constexpr Color FLOOR_FALLBACK_GRAY{160, 160, 160};
