#pragma once

#include "media/color.hpp"

// The menus' own shades; the shared ones are in media/color.hpp.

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
