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

// The program's named colours.
constexpr Color WHITE{255, 255, 255};
constexpr Color DARK{20, 20, 30};
constexpr Color PANEL{30, 30, 45};
constexpr Color ACCENT{255, 200, 50};
constexpr Color DIM{120, 120, 140};
constexpr Color GRID_C{50, 50, 70};
constexpr Color RED{220, 50, 50};
