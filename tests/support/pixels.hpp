#pragma once

#include "media/surface.hpp"

// Comparing pictures by their colours alone: what is shown on the screen is
// opaque whatever the alpha a drawing left behind.
inline bool same_rgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The colour at (x, y), made opaque.
inline Color rgb_at(const Surface& s, int x, int y) {
    Color c = s.get_at(x, y);
    c.a = 255;
    return c;
}
