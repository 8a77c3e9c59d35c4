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

// A picture button as the menus show it: the picture, enlarged while hovered,
// and its label 14 pixels under the button in the bitmap font, ACCENT while
// hovered and DIM otherwise.
void draw_labelled_button(Surface& dst, BitmapFont& font, const HoverImage& img, Rect r, const char* label,
                          bool hovered);

// A rounded panel: its fill, then an outline of outline_w inside it.
void draw_panel(Surface& dst, Rect r, Color fill, Color outline, int outline_w, int radius);

// How a drawn button looks in each of its states: a rounded panel whose fill
// and outline follow the state.
struct ButtonLook {
    Color fill;
    Color hover_fill;
    Color chosen_fill;
    Color outline;
    Color hover_outline;
    Color chosen_outline;
    int outline_w;
    int radius;
};

// Chosen wins over hovered: a chosen button looks the same under the pointer.
enum class ButtonState { Idle, Hovered, Chosen };
constexpr ButtonState button_state(bool chosen, bool hovered) {
    return chosen ? ButtonState::Chosen : hovered ? ButtonState::Hovered : ButtonState::Idle;
}

// A button that does something when pressed (Back, Save, a switch): it is
// never chosen, and its outline is always ACCENT.
constexpr ButtonLook PUSH_BUTTON{BUTTON_HOVER_FILL, BUTTON_ACTIVE_FILL, BUTTON_ACTIVE_FILL, ACCENT, ACCENT, ACCENT, 2, 10};
// One of several choices (a tab, a tool, a list item), ACCENT-rimmed while chosen.
constexpr ButtonLook CHOICE_BUTTON{BUTTON_FILL, BUTTON_HOVER_FILL, BUTTON_ACTIVE_FILL, BUTTON_OUTLINE, BUTTON_OUTLINE,
                                   ACCENT, 2, 10};

// The button's panel over r; its label is the caller's.
void draw_button(Surface& dst, Rect r, const ButtonLook& look, ButtonState state);

// A slider over track: the sunken track, the first fill_w pixels of it in
// fill, and an outline, ACCENT while the slider has the focus.
void draw_slider(Surface& dst, Rect track, int fill_w, Color fill, bool focused);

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
