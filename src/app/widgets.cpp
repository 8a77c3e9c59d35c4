/*
 * Draws the shared buttons, panels and sliders and does the whole-number arithmetic behind
 * scrolling and sliding. The drawing functions keep no state: the caller passes in the hover,
 * chosen and focus flags, and slider_fill_width() supplies the fill_w that draw_slider() expects.
 */
#include "app/widgets.hpp"

#include <algorithm>

#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "text/bitmap_font.hpp"

HoverImage::HoverImage(const Surface& img, double hover_s)
    : normal_(hover_scale(img, false)), hovered_(hover_scale(img, true, hover_s)) {}

void HoverImage::draw(Surface& dst, Rect r, bool hovered) const {
    blit_anchored(dst, hovered ? hovered_ : normal_, r.centerx(), r.centery(), Anchor::Center);
}

void draw_labelled_button(Surface& dst, BitmapFont& font, const HoverImage& img, Rect r, const char* label,
                          bool hovered) {
    img.draw(dst, r, hovered);
    font.draw_text(dst, label, 16, hovered ? ACCENT : DIM, r.centerx(), r.bottom() + 14);
}

void draw_panel(Surface& dst, Rect r, Color fill, Color outline, int outline_w, int radius) {
    draw_rect(dst, r, fill, 0, radius);
    draw_rect(dst, r, outline, outline_w, radius);
}

void draw_button(Surface& dst, Rect r, const ButtonLook& look, ButtonState state) {
    const bool chosen = state == ButtonState::Chosen;
    const bool hovered = state == ButtonState::Hovered;
    const Color fill = chosen ? look.chosen_fill : hovered ? look.hover_fill : look.fill;
    const Color outline = chosen ? look.chosen_outline : hovered ? look.hover_outline : look.outline;
    draw_panel(dst, r, fill, outline, look.outline_w, look.radius);
}

void draw_slider(Surface& dst, Rect track, int fill_w, Color fill, bool focused) {
    constexpr int RADIUS = 12;
    // The order matters: the fill covers the track, and the outline comes last so that the fill
    // cannot hide it.
    draw_rect(dst, track, TRACK_FILL, 0, RADIUS);
    if (fill_w > 0) draw_rect(dst, Rect{track.x, track.y, fill_w, track.h}, fill, 0, RADIUS);
    draw_rect(dst, track, focused ? ACCENT : BUTTON_OUTLINE, 2, RADIUS);
}

int wheel_scrolled(int scroll, int wheel_y, int step, int max_scroll) {
    // Worked out in long long because step * wheel_y may not fit an int. Scroll 100 with one step
    // of 40 away from the user gives 60.
    long long s = static_cast<long long>(scroll) - static_cast<long long>(step) * wheel_y;
    // std::clamp needs its bounds in order, so a negative max_scroll counts as 0.
    return static_cast<int>(std::clamp<long long>(s, 0, std::max(0, max_scroll)));
}

int wheel_scrolled(int scroll, int wheel_y, int step) {
    long long s = static_cast<long long>(scroll) - static_cast<long long>(step) * wheel_y;
    return static_cast<int>(std::clamp<long long>(s, 0, 1'000'000'000));
}

// Ten items of 60 in a view of 400 give 200; five give 0, as 300 is less than the view.
int max_list_scroll(int count, int item_h, int view_h) { return std::max(0, count * item_h - view_h); }

int slider_value(int x, Rect track, int max_value) {
    // A track without width would divide by zero below.
    if (track.w <= 0) return 0;
    double ratio = std::clamp(static_cast<double>(x - track.x) / track.w, 0.0, 1.0);
    // With the track at 100, 200 wide, x = 150 gives 0.25, and of a maximum of 10 that is 2.5, cut
    // to 2.
    return static_cast<int>(ratio * max_value);
}

int slider_fill_width(int value, int max_value, int track_w) {
    if (max_value <= 0) return 0;
    return static_cast<int>(static_cast<double>(track_w) * (static_cast<double>(value) / max_value));
}

