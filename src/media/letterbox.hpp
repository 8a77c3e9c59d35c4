#pragma once

#include "media/rect.hpp"

// How the picture every screen draws is laid into a window of any size: as
// large as fits with its aspect ratio kept, centred, with bars on the two
// sides it does not reach. Plain arithmetic, so it is the same for the
// window that shows the picture and for the pointer that points into it.

// Where the picture lands in an output of that many pixels.
Rect letterbox_area(Size picture, Size output) noexcept;

// The picture pixel under a pointer at window_point. window is the window's
// size in the units of pointer positions, output its size in pixels; they
// differ on a high-density screen. The mapping is the same straight line
// everywhere, so a point in a bar, or outside the window during a drag,
// lands outside the picture, as far out as it is from the picture's edge.
Point picture_point(Point window_point, Size picture, Size window, Size output) noexcept;

// The smallest the window gets: a quarter of the picture each way, below
// which its smallest text can no longer be read.
Size smallest_window(Size picture) noexcept;

// The size a window opens at on a screen with usable pixels free, when the
// window manager adds frame around it: the picture's own size, or smaller
// with the picture's aspect ratio where that does not fit, but never under
// the smallest window.
Size opening_size(Size picture, Size usable, Size frame) noexcept;
