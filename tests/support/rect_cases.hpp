#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "media/rect.hpp"

// A table of a screen's rectangles: what its layout function gives and where
// the screen shows it.
struct RectCase {
    const char* what;
    Rect got;
    Rect want;
};

inline void expect_rects(const std::vector<RectCase>& cases) {
    for (const RectCase& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what << ": got (" << c.got.x << ", " << c.got.y << ", " << c.got.w << ", "
                                 << c.got.h << ")";
    }
}
