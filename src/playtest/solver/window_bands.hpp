#pragma once

#include <optional>

#include "media/color.hpp"

// The colours of presses by their timing window: tight presses stand out,
// red for a window of one or two frames, then orange, yellow, and green from
// eight frames on.
struct WindowBand {
    long long up_to;  // the widest window in the band, frames; -1: no bound
    Color colour;
    const char* label;
};
inline constexpr WindowBand WINDOW_BANDS[] = {
    {2, Color{235, 60, 60}, "1-2 frames"},
    {4, Color{255, 150, 40}, "3-4"},
    {7, Color{240, 225, 60}, "5-7"},
    {-1, Color{80, 215, 110}, "8+"},
};
// A press whose window was not measured.
inline constexpr Color UNKNOWN_WINDOW = WHITE;

constexpr Color window_colour(const std::optional<long long>& window) {
    if (!window) return UNKNOWN_WINDOW;
    for (const WindowBand& b : WINDOW_BANDS)
        if (b.up_to < 0 || *window <= b.up_to) return b.colour;
    return UNKNOWN_WINDOW;
}
