#pragma once

#include "media/color.hpp"
#include "media/rect.hpp"
#include "media/surface.hpp"

class BitmapFont;

// A button picture and its enlarged hover copy, made once: the hover picture
// depends only on the picture and the factor, so nothing is rescaled per frame.
class HoverImage {
public:
    HoverImage() = default;
    HoverImage(const Surface& img, double hover_s);
    // Draws the picture, enlarged while hovered, centred on r's centre.
    void draw(Surface& dst, Rect r, bool hovered) const;

private:
    Surface normal_;
    Surface hovered_;
};

// A rounded panel: its fill, then an outline of outline_w inside it.
void draw_panel(Surface& dst, Rect r, Color fill, Color outline, int outline_w, int radius);

// A scroll offset moved by a wheel turn of wheel_y steps (positive away from
// the user) of step pixels each, kept within 0..max_scroll.
int wheel_scrolled(int scroll, int wheel_y, int step, int max_scroll);
// The same without an upper bound.
int wheel_scrolled(int scroll, int wheel_y, int step);
// The largest scroll of a list of count items of item_h pixels in a view
// view_h high: never below 0.
int max_list_scroll(int count, int item_h, int view_h);

// A slider's value for a pointer at x over a track: the ratio (x - left) /
// width clamped to 0..1, times max_value, truncated.
int slider_value(int x, Rect track, int max_value);
// How wide a slider's fill is at value: width * value / max_value, truncated.
int slider_fill_width(int value, int max_value, int track_w);
