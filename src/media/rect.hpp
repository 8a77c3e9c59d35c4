#pragma once

#include <cstdint>
#include <string_view>

// Integer arithmetic that rounds toward negative infinity, so a remainder
// takes the sign of the divisor.
constexpr int floor_div(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
constexpr int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

// A real position as a whole pixel, truncated toward zero. Values beyond a
// billion pixels are held there and NaN is 0, so the conversion is always
// defined, whatever a screen hands to drawing.
constexpr int whole_pixel(double v) {
    constexpr double LIMIT = 1'000'000'000.0;
    if (!(v == v)) return 0;
    return static_cast<int>(v > LIMIT ? LIMIT : v < -LIMIT ? -LIMIT : v);
}

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int w = 0;
    int h = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

enum class Anchor { TopLeft, TopRight, BottomLeft, BottomRight, MidLeft, MidRight, MidTop, MidBottom, Center };

// An integer rectangle with half-open extents: it covers [x, x + w) by [y, y + h).
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    // Real positions become whole pixels as whole_pixel makes them.
    static Rect from_reals(double x, double y, double w, double h) {
        return Rect{whole_pixel(x), whole_pixel(y), whole_pixel(w), whole_pixel(h)};
    }

    constexpr int left() const { return x; }
    constexpr int top() const { return y; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    constexpr int centerx() const { return x + floor_div(w, 2); }
    constexpr int centery() const { return y + floor_div(h, 2); }
    constexpr Point topleft() const { return {x, y}; }
    constexpr Point topright() const { return {right(), y}; }
    constexpr Point midleft() const { return {x, centery()}; }
    constexpr Point midright() const { return {right(), centery()}; }
    constexpr Point center() const { return {centerx(), centery()}; }
    constexpr Point point(Anchor a) const {
        switch (a) {
        case Anchor::TopLeft: return {x, y};
        case Anchor::TopRight: return {right(), y};
        case Anchor::BottomLeft: return {x, bottom()};
        case Anchor::BottomRight: return {right(), bottom()};
        case Anchor::MidLeft: return midleft();
        case Anchor::MidRight: return midright();
        case Anchor::MidTop: return {centerx(), y};
        case Anchor::MidBottom: return {centerx(), bottom()};
        case Anchor::Center: return center();
        }
        return center();
    }

    // Moves the rectangle so that the named point lands on (px, py).
    constexpr Rect placed(Anchor a, int px, int py) const {
        Point p = point(a);
        return Rect{x + (px - p.x), y + (py - p.y), w, h};
    }

    // Keeps the height: the rectangle moves.
    constexpr void set_top(int t) { y = t; }
    // Keeps the top.
    constexpr void set_height(int nh) { h = nh; }

    // Grows by (dx, dy) about the centre. Placed from the centre rather than
    // moved by half the growth, so an odd width grown by an odd amount keeps
    // its centre too.
    constexpr Rect inflate(int dx, int dy) const {
        int nw = w + dx;
        int nh = h + dy;
        return Rect{centerx() - floor_div(nw, 2), centery() - floor_div(nh, 2), nw, nh};
    }
    constexpr Rect move(int dx, int dy) const { return Rect{x + dx, y + dy, w, h}; }

    // Rectangles that only touch along an edge do not collide, and an empty
    // rectangle collides with nothing.
    constexpr bool colliderect(const Rect& o) const {
        if (w <= 0 || h <= 0 || o.w <= 0 || o.h <= 0) return false;
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    constexpr bool collidepoint(int px, int py) const {
        return px >= x && px < right() && py >= y && py < bottom();
    }
    constexpr bool collidepoint(Point p) const { return collidepoint(p.x, p.y); }

    // The overlap of two rectangles; empty (w or h zero) when they do not collide.
    constexpr Rect clip(const Rect& o) const {
        int l = x > o.x ? x : o.x;
        int t = y > o.y ? y : o.y;
        int r = right() < o.right() ? right() : o.right();
        int b = bottom() < o.bottom() ? bottom() : o.bottom();
        if (r <= l || b <= t) return Rect{l, t, 0, 0};
        return Rect{l, t, r - l, b - t};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};
