#pragma once

#include "media/surface.hpp"

// Shapes and image operations. Shapes write colour and alpha into the target
// without blending; blending is what Surface::blit does.

// A rectangle, filled when width is 0, otherwise an outline of that width drawn
// inside r. radius > 0 rounds the corners.
void draw_rect(Surface& dst, Rect r, Color c, int width = 0, int radius = 0);

// A line of the given width between the pixels that hold two points;
// positions may be fractional. A one-pixel line sets every pixel between its
// ends: one for each step along its longer axis.
void draw_line(Surface& dst, double x1, double y1, double x2, double y2, Color c, int width = 1);

// The pixels draw_line would write onto a fresh transparent layer the size
// of dst, blended onto dst by exact alpha compositing: only the line's own
// pixels are touched, so it costs the line, not the layer.
void blend_line(Surface& dst, double x1, double y1, double x2, double y2, Color c, int width = 1);

// Blends c at its alpha over r, honouring the clip, by exact alpha
// compositing: each channel becomes round((c * a + d * (255 - a)) / 255), so
// c over c stays c. Unlike a blit, it needs no layer and loses nothing.
void blend_fill(Surface& dst, Rect r, Color c);

// A filled circle.
void draw_circle(Surface& dst, double cx, double cy, double radius, Color c);

// Smooth (bilinear) scaling to exactly w x h; an empty surface when either is < 1.
Surface scale_smooth(const Surface& src, int w, int h);
// Unfiltered scaling: each target pixel takes the nearest source pixel.
Surface scale_nearest(const Surface& src, int w, int h);

// Counter-clockwise by degrees; the result is enlarged to hold the turned
// image and is transparent outside it. An angle that is no finite number
// turns nothing.
Surface rotate(const Surface& src, double degrees);

Surface flip_vertical(const Surface& src);

// Multiplies red, green and blue of every pixel by c's channels / 255, in place;
// alpha is unchanged.
void multiply_rgb(Surface& s, Color c);
