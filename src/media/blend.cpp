// A constant colour blended over a rectangle, exactly, without building or
// reading a layer.
#include <cstdint>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "media/draw.hpp"

namespace {

// Each channel becomes round((s * a + d * (255 - a)) / 255): exact alpha
// compositing, so a colour blended over itself stays that colour and white at
// alpha a over black gives a. (SDL's blitter shifts by 8 instead of dividing
// by 255 and loses up to 2 per channel.) The alpha lane takes s = 255.
struct LaneBlend {
    std::uint16_t k[4];  // s * a + 128 for the lanes B, G, R, A in memory order
    std::uint16_t m;     // 255 - a
};

LaneBlend lane_blend(Color c) {
    const unsigned a = c.a;
    return LaneBlend{{static_cast<std::uint16_t>(c.b * a + 128), static_cast<std::uint16_t>(c.g * a + 128),
                      static_cast<std::uint16_t>(c.r * a + 128), static_cast<std::uint16_t>(255 * a + 128)},
                     static_cast<std::uint16_t>(255 - a)};
}

// t / 255 rounded, for t = x + 128 with x at most 255 * 255: the sum and the
// shifts stay within 16 bits.
inline std::uint32_t div255(std::uint32_t t) { return (t + (t >> 8)) >> 8; }

inline std::uint32_t blend_pixel(std::uint32_t d, const LaneBlend& lb) {
    std::uint32_t out = 0;
    for (int lane = 0; lane < 4; ++lane) {
        std::uint32_t v = (d >> (8 * lane)) & 0xFF;
        out |= div255(lb.k[lane] + v * lb.m) << (8 * lane);
    }
    return out;
}

void blend_row(std::uint32_t* px, int n, const LaneBlend& lb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set_epi16(static_cast<short>(lb.k[3]), static_cast<short>(lb.k[2]),
                                    static_cast<short>(lb.k[1]), static_cast<short>(lb.k[0]),
                                    static_cast<short>(lb.k[3]), static_cast<short>(lb.k[2]),
                                    static_cast<short>(lb.k[1]), static_cast<short>(lb.k[0]));
    const __m128i m = _mm_set1_epi16(static_cast<short>(lb.m));
    auto lanes = [&](__m128i d16) {
        // Every value stays below 2^16, so 16-bit lanes and logical shifts
        // give the same result as the scalar loop.
        __m128i t = _mm_add_epi16(k, _mm_mullo_epi16(d16, m));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        __m128i lo = lanes(_mm_unpacklo_epi8(d, zero));
        __m128i hi = lanes(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) px[i] = blend_pixel(px[i], lb);
}

bool lanes_like_argb(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF &&
           (f->Amask == 0xFF000000 || f->Amask == 0);
}

// Writes the blend into every pixel of r, which lies inside the surface.
void blend_area(SDL_Surface* s, Rect r, Color c) {
    const LaneBlend lb = lane_blend(c);
    for (int y = r.y; y < r.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + r.x;
        blend_row(row, r.w, lb);
    }
}

}  // namespace

void blend_fill(Surface& dst, Rect r, Color c) {
    if (!dst || c.a == 0) return;
    Rect area = r.clip(dst.clip());
    if (area.w <= 0 || area.h <= 0) return;
    if (c.a == 255) {
        dst.fill(c, area);
        return;
    }
    SDL_Surface* s = dst.sdl();
    if (lanes_like_argb(s)) {
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        blend_area(s, area, c);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return;
    }
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            Color d = dst.get_at(x, y);
            auto mix = [&](int sv, int dv) {
                return static_cast<std::uint8_t>(div255(static_cast<std::uint32_t>(sv * c.a + dv * (255 - c.a) + 128)));
            };
            dst.set_at(x, y, Color{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), mix(255, d.a)});
        }
}
