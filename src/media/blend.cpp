// A constant colour blended over a rectangle, pixel for pixel as SDL's blit of
// a layer filled with that colour, but without building or reading the layer.
#include <cstdint>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "media/draw.hpp"

namespace {

// SDL blends a per-pixel-alpha ARGB8888 source onto a 32-bit target with the
// same colour layout one byte lane at a time, as (s * a >> 8) + (d * (255 - a) >> 8);
// the alpha lane takes s = 255. Alpha 0 leaves the target and 255 copies.
// With a constant source the first term is one constant per lane.
struct LaneBlend {
    std::uint16_t k[4];  // s * a >> 8 for the lanes B, G, R, A in memory order
    std::uint16_t m;     // 255 - a
};

LaneBlend lane_blend(Color c) {
    const unsigned a = c.a;
    return LaneBlend{{static_cast<std::uint16_t>(c.b * a >> 8), static_cast<std::uint16_t>(c.g * a >> 8),
                      static_cast<std::uint16_t>(c.r * a >> 8), static_cast<std::uint16_t>(255 * a >> 8)},
                     static_cast<std::uint16_t>(255 - a)};
}

inline std::uint32_t blend_pixel(std::uint32_t d, const LaneBlend& lb) {
    std::uint32_t out = 0;
    for (int lane = 0; lane < 4; ++lane) {
        std::uint32_t v = (d >> (8 * lane)) & 0xFF;
        out |= (lb.k[lane] + (v * lb.m >> 8)) << (8 * lane);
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
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        // d * m fits 16 bits unsigned (at most 255 * 255), so the logical
        // shift gives SDL's result.
        __m128i lo = _mm_add_epi16(k, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), m), 8));
        __m128i hi = _mm_add_epi16(k, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), m), 8));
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

// The lane formula is how SDL's blitter on this machine blends; another
// build or processor may blend otherwise. So it is checked once against a real
// blit over targets that mix every channel value, and blend_fill falls back
// to the blit of a layer if the two ever disagree.
bool matches_sdl_blit() {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        const int w = 256, h = 8;
        Surface probe = format == SDL_PIXELFORMAT_RGB888 ? Surface::create_opaque(w, h) : Surface::create(w, h);
        Surface expected = format == SDL_PIXELFORMAT_RGB888 ? Surface::create_opaque(w, h) : Surface::create(w, h);
        if (!probe || !expected) return false;
        for (Color c : {Color{220, 50, 50, 6}, Color{100, 200, 255, 5}, Color{150, 150, 150, 128},
                        Color{255, 0, 255, 254}, Color{0, 255, 3, 1}, Color{13, 77, 200, 200}}) {
            for (Surface* s : {&probe, &expected}) {
                SDL_Surface* raw = s->sdl();
                for (int y = 0; y < h; ++y) {
                    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(raw->pixels) + y * raw->pitch);
                    for (int x = 0; x < w; ++x)
                        row[x] = (static_cast<std::uint32_t>((x * 7 + y * 91) & 0xFF) << 24) |
                                 (static_cast<std::uint32_t>((x * 37 + y * 101) & 0xFF) << 16) |
                                 (static_cast<std::uint32_t>(255 - x) << 8) | static_cast<std::uint32_t>(x);
                }
            }
            Surface layer = Surface::create(w, h);
            layer.fill(c);
            expected.blit(layer, 0, 0);
            blend_area(probe.sdl(), probe.rect(), c);
            const std::uint32_t compared = format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFF : 0xFFFFFFFF;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    auto at = [&](const Surface& s) {
                        const SDL_Surface* raw = s.sdl();
                        return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(raw->pixels) +
                                                                      y * raw->pitch)[x];
                    };
                    if ((at(probe) ^ at(expected)) & compared) return false;
                }
        }
    }
    return true;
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
    static const bool exact = matches_sdl_blit();
    SDL_Surface* s = dst.sdl();
    if (exact && lanes_like_argb(s)) {
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        blend_area(s, area, c);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return;
    }
    Surface layer = Surface::create(area.w, area.h);
    layer.fill(c);
    dst.blit(layer, area.x, area.y);
}
