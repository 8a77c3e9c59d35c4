#pragma once

#include "media/color.hpp"

// The level editor's own shades; the shared ones are in media/color.hpp.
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
// The analysis over the grid: the run's path, where searched runs died, the
// furthest column when none gets through, the column numbers, the summary
// line's backing, and the grey of marks in columns not analysed since an edit.
constexpr Color EDITOR_RUN_PATH{60, 210, 255};
constexpr Color EDITOR_RUN_DEATH{235, 50, 50};
constexpr Color EDITOR_FURTHEST{255, 80, 80, 60};
constexpr Color EDITOR_COLUMN_NUMBER{200, 200, 220};
constexpr Color EDITOR_ANALYSIS_BACKING{10, 10, 20, 190};
constexpr Color EDITOR_UNSETTLED{150, 150, 160};
