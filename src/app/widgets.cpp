#include "app/widgets.hpp"

#include <algorithm>

#include "content/world.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"

HoverImage::HoverImage(const Surface& img, double hover_s)
    : normal_(hover_scale(img, false)), hovered_(hover_scale(img, true, hover_s)) {}

void HoverImage::draw(Surface& dst, Rect r, bool hovered) const {
    blit_anchored(dst, hovered ? hovered_ : normal_, r.centerx(), r.centery(), Anchor::Center);
}

void draw_panel(Surface& dst, Rect r, Color fill, Color outline, int outline_w, int radius) {
    draw_rect(dst, r, fill, 0, radius);
    draw_rect(dst, r, outline, outline_w, radius);
}

int wheel_scrolled(int scroll, int wheel_y, int step, int max_scroll) {
    long long s = static_cast<long long>(scroll) - static_cast<long long>(step) * wheel_y;
    return static_cast<int>(std::clamp<long long>(s, 0, std::max(0, max_scroll)));
}

int wheel_scrolled(int scroll, int wheel_y, int step) {
    long long s = static_cast<long long>(scroll) - static_cast<long long>(step) * wheel_y;
    return static_cast<int>(std::clamp<long long>(s, 0, 1'000'000'000));
}

int max_list_scroll(int count, int item_h, int view_h) { return std::max(0, count * item_h - view_h); }

int slider_value(int x, Rect track, int max_value) {
    if (track.w <= 0) return 0;
    double ratio = std::clamp(static_cast<double>(x - track.x) / track.w, 0.0, 1.0);
    return static_cast<int>(ratio * max_value);
}

int slider_fill_width(int value, int max_value, int track_w) {
    if (max_value <= 0) return 0;
    return static_cast<int>(static_cast<double>(track_w) * (static_cast<double>(value) / max_value));
}

