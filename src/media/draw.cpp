#include "media/draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <SDL.h>

namespace {

struct Vec {
    double x;
    double y;
};

// Hands every row span of the pixels whose centres lie inside a convex
// polygon, within the rows of clip, to span(Rect). Extents are half-open, so a
// band n pixels across covers n pixels even when its edges fall on centres.
template <class Span>
void trace_convex(Rect clip, const std::vector<Vec>& pts, Span span) {
    if (pts.size() < 3) return;
    double top = pts[0].y, bottom = pts[0].y;
    for (const Vec& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int row0 = std::max(clip.top(), whole_pixel(std::ceil(top - 0.5)));
    int row1 = std::min(clip.bottom() - 1, whole_pixel(std::ceil(bottom - 0.5)) - 1);
    for (int row = row0; row <= row1; ++row) {
        double cy = row + 0.5;
        double lo = INFINITY, hi = -INFINITY;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vec& a = pts[i];
            const Vec& b = pts[(i + 1) % pts.size()];
            if ((cy < a.y && cy < b.y) || (cy > a.y && cy > b.y)) continue;
            if (a.y == b.y) {
                lo = std::min({lo, a.x, b.x});
                hi = std::max({hi, a.x, b.x});
                continue;
            }
            double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (lo > hi) continue;
        // Only the clip's columns: a polygon far off the surface costs nothing
        // and its span widths cannot overflow.
        int x0 = std::max(clip.left(), whole_pixel(std::ceil(lo - 0.5)));
        int x1 = std::min(clip.right() - 1, whole_pixel(std::ceil(hi - 0.5)) - 1);
        if (x1 >= x0) span(Rect{x0, row, x1 - x0 + 1, 1});
    }
}

// The pixels of a one-pixel line, each handed to span(Rect) once: whole-number
// stepping between the pixels that hold the ends, one pixel for every step
// along the longer axis and, across it, the pixel nearest the exact line
// (halves round up). Counting in integers, no rounding of a real can leave a
// hole. Ends beyond any surface draw nothing.
template <class Span>
void trace_thin_line(Rect clip, double x1, double y1, double x2, double y2, Span span) {
    constexpr double FAR = 1e15;
    for (double v : {x1, y1, x2, y2})
        if (!(std::fabs(v) < FAR)) return;
    const auto px1 = static_cast<long long>(std::floor(x1)), py1 = static_cast<long long>(std::floor(y1));
    const auto px2 = static_cast<long long>(std::floor(x2)), py2 = static_cast<long long>(std::floor(y2));
    const bool steep = std::llabs(py2 - py1) > std::llabs(px2 - px1);
    // The major axis runs from a to b, the minor one from c to d.
    const long long a = steep ? py1 : px1, b = steep ? py2 : px2;
    const long long c = steep ? px1 : py1, d = steep ? px2 : py2;
    const long long major = std::llabs(b - a), minor = std::llabs(d - c);
    const long long major_step = b < a ? -1 : 1, minor_step = d < c ? -1 : 1;
    const long long major_lo = steep ? clip.top() : clip.left();
    const long long major_hi = (steep ? clip.bottom() : clip.right()) - 1;
    const long long minor_lo = steep ? clip.left() : clip.top();
    const long long minor_hi = (steep ? clip.right() : clip.bottom()) - 1;
    // Only the steps that land within the clip along the major axis are
    // walked, so a line from far off costs what it shows.
    const long long first = std::max(0LL, major_step > 0 ? major_lo - a : a - major_hi);
    const long long last = std::min(major, major_step > 0 ? major_hi - a : a - major_lo);
    if (first > last) return;
    // Step k lies floor((2 k minor + major) / (2 major)) pixels across; the
    // quotient and remainder go on from step to step. The first product may
    // need more than 64 bits.
    const long long den = 2 * std::max(major, 1LL);
    const __int128 start = static_cast<__int128>(2 * first) * minor + major;
    auto q = static_cast<long long>(start / den);
    auto r = static_cast<long long>(start % den);
    for (long long k = first; k <= last; ++k) {
        const long long across = c + minor_step * q;
        if (across >= minor_lo && across <= minor_hi) {
            const auto u = static_cast<int>(a + major_step * k), v = static_cast<int>(across);
            span(steep ? Rect{v, u, 1, 1} : Rect{u, v, 1, 1});
        }
        r += 2 * minor;
        if (r >= den) {
            ++q;
            r -= den;
        }
    }
}

// The pixels of a line of the given width, as spans handed to span(Rect):
// single pixels for a thin line, row spans for a thick one. No pixel is
// handed over twice.
template <class Span>
void trace_line(Rect clip, double x1, double y1, double x2, double y2, int width, Span span) {
    if (width < 1) return;
    if (width == 1) {
        trace_thin_line(clip, x1, y1, x2, y2, span);
        return;
    }
    // A thick line is the quad swept by the width across the segment. As for
    // the thin line, a position names the pixel that holds it: the quad runs
    // from the centre of the first end pixel to that of the last, reaches half
    // a pixel beyond each, and is centred across on those pixels.
    double ax = std::floor(x1) + 0.5, ay = std::floor(y1) + 0.5;
    double bx = std::floor(x2) + 0.5, by = std::floor(y2) + 0.5;
    double len = std::hypot(bx - ax, by - ay);
    if (len == 0) {
        int px = whole_pixel(std::floor(ax)), py = whole_pixel(std::floor(ay));
        span(Rect{px - width / 2, py - width / 2, width, width});
        return;
    }
    double ux = (bx - ax) / len, uy = (by - ay) / len;
    ax -= ux * 0.5;
    ay -= uy * 0.5;
    bx += ux * 0.5;
    by += uy * 0.5;
    double nx = -uy * width / 2.0, ny = ux * width / 2.0;
    trace_convex(clip, {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}}, span);
}

// The columns [left, right) that a rounded rectangle of size w x h with corner
// radius rad covers in its row j, measured from its own left edge.
std::pair<int, int> rounded_span(int w, int h, int rad, int j) {
    double dy = j + 0.5;
    double dist = 0;
    if (dy < rad) dist = rad - dy;
    else if (dy > h - rad) dist = dy - (h - rad);
    double inset = 0;
    if (dist > 0) inset = rad - std::sqrt(std::max(0.0, double(rad) * rad - dist * dist));
    int first = static_cast<int>(std::ceil(inset - 0.5));
    return {first, w - first};
}

void fill_span(Surface& dst, int x, int y, int from, int to, Color c) {
    if (to > from) dst.fill(c, Rect{x + from, y, to - from, 1});
}

Surface stretch(const Surface& src, int w, int h, bool smooth) {
    if (!src || w < 1 || h < 1 || src.width() < 1 || src.height() < 1) return {};
    Surface out = Surface::create(w, h);
    if (!out) return {};
    if (w == src.width() && h == src.height()) {
        out.blit_replace(src, 0, 0);
        return out;
    }
    // Stretching needs the same pixel format on both sides.
    Surface source = src.has_alpha_channel() ? src.share() : src.copy();
    if (smooth)
        SDL_SoftStretchLinear(source.sdl(), nullptr, out.sdl(), nullptr);
    else
        SDL_SoftStretch(source.sdl(), nullptr, out.sdl(), nullptr);
    return out;
}

}  // namespace

void draw_rect(Surface& dst, Rect r, Color c, int width, int radius) {
    if (!dst || r.w <= 0 || r.h <= 0 || width < 0) return;
    radius = std::min(radius, std::min(r.w, r.h) / 2);
    if (width == 0 || width * 2 >= std::min(r.w, r.h)) {
        if (radius <= 0) {
            dst.fill(c, r);
            return;
        }
        for (int j = 0; j < r.h; ++j) {
            auto [a, b] = rounded_span(r.w, r.h, radius, j);
            fill_span(dst, r.x, r.y + j, a, b, c);
        }
        return;
    }
    if (radius <= 0) {
        dst.fill(c, Rect{r.x, r.y, r.w, width});
        dst.fill(c, Rect{r.x, r.bottom() - width, r.w, width});
        dst.fill(c, Rect{r.x, r.y + width, width, r.h - 2 * width});
        dst.fill(c, Rect{r.right() - width, r.y + width, width, r.h - 2 * width});
        return;
    }
    // An outline inside the rectangle: the rounded shape less the same shape
    // shrunk by the width on every side.
    int iw = r.w - 2 * width, ih = r.h - 2 * width;
    int irad = std::max(0, radius - width);
    for (int j = 0; j < r.h; ++j) {
        auto [a, b] = rounded_span(r.w, r.h, radius, j);
        int ij = j - width;
        if (ij < 0 || ij >= ih) {
            fill_span(dst, r.x, r.y + j, a, b, c);
            continue;
        }
        auto [ia, ib] = rounded_span(iw, ih, irad, ij);
        fill_span(dst, r.x, r.y + j, a, width + ia, c);
        fill_span(dst, r.x, r.y + j, width + ib, b, c);
    }
}

void draw_line(Surface& dst, double x1, double y1, double x2, double y2, Color c, int width) {
    if (!dst) return;
    trace_line(dst.clip(), x1, y1, x2, y2, width, [&](Rect r) {
        if (r.w == 1 && r.h == 1)
            dst.set_at(r.x, r.y, c);
        else
            dst.fill(c, r);
    });
}

void blend_line(Surface& dst, double x1, double y1, double x2, double y2, Color c, int width) {
    if (!dst || c.a == 0) return;
    trace_line(dst.clip(), x1, y1, x2, y2, width, [&](Rect r) { blend_fill(dst, r, c); });
}

void draw_circle(Surface& dst, double cx, double cy, double radius, Color c) {
    if (!dst || !(radius > 0)) return;
    const Rect clip = dst.clip();
    int row0 = std::max(clip.top(), whole_pixel(std::ceil(cy - radius - 0.5)));
    int row1 = std::min(clip.bottom() - 1, whole_pixel(std::floor(cy + radius - 0.5)));
    for (int row = row0; row <= row1; ++row) {
        double d = row + 0.5 - cy;
        double half = std::sqrt(std::max(0.0, radius * radius - d * d));
        int x0 = std::max(clip.left(), whole_pixel(std::ceil(cx - half - 0.5)));
        int x1 = std::min(clip.right() - 1, whole_pixel(std::floor(cx + half - 0.5)));
        if (x1 >= x0) dst.fill(c, Rect{x0, row, x1 - x0 + 1, 1});
    }
}

Surface scale_smooth(const Surface& src, int w, int h) { return stretch(src, w, h, true); }

Surface scale_nearest(const Surface& src, int w, int h) { return stretch(src, w, h, false); }

Surface rotate(const Surface& src, double degrees) {
    if (!src) return {};
    // No angle at all is drawn as none.
    if (!std::isfinite(degrees)) return src.copy();
    double turns = std::fmod(degrees, 360.0);
    if (turns == 0) return src.copy();
    double rad = degrees * M_PI / 180.0;
    double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // Enlarged to hold the turned image; the small allowance keeps quarter
    // turns from growing a pixel through rounding of cos and sin.
    int w = static_cast<int>(std::ceil(src.width() * c + src.height() * s - 1e-6));
    int h = static_cast<int>(std::ceil(src.width() * s + src.height() * c - 1e-6));
    Surface out = Surface::create(w, h);
    if (!out) return {};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out.sdl());
    if (!renderer) return {};
    Surface source = src.has_alpha_channel() ? src.share() : src.copy();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source.sdl());
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_FRect to{(w - src.width()) / 2.0f, (h - src.height()) / 2.0f, float(src.width()), float(src.height())};
        // The renderer turns clockwise; ours turns counter-clockwise.
        SDL_RenderCopyExF(renderer, texture, nullptr, &to, -degrees, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(renderer);
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    return out;
}

Surface flip_vertical(const Surface& src) {
    if (!src) return {};
    Surface out = Surface::create(src.width(), src.height());
    if (!out) return {};
    SDL_Surface* from = src.sdl();
    SDL_Surface* to = out.sdl();
    Surface source = src.has_alpha_channel() ? src.share() : src.copy();
    from = source.sdl();
    for (int y = 0; y < from->h; ++y) {
        SDL_memcpy(static_cast<Uint8*>(to->pixels) + (to->h - 1 - y) * to->pitch,
                   static_cast<const Uint8*>(from->pixels) + y * from->pitch, static_cast<size_t>(from->w) * 4);
    }
    return out;
}

void multiply_rgb(Surface& s, Color c) {
    if (!s) return;
    Surface tint = Surface::create(s.width(), s.height());
    if (!tint) return;
    tint.fill(Color{c.r, c.g, c.b, 255});
    // The modulate blend multiplies colour channels and keeps the target's alpha.
    SDL_SetSurfaceBlendMode(tint.sdl(), SDL_BLENDMODE_MOD);
    Rect old_clip = s.clip();
    s.set_clip(std::nullopt);
    SDL_BlitSurface(tint.sdl(), nullptr, s.sdl(), nullptr);
    s.set_clip(old_clip);
}
