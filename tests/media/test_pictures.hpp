#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "media/image.hpp"
#include "media/surface.hpp"
#include "storage/files/atomic_write.hpp"

// Small picture fixtures and pixel probes shared by the test folders.

inline constexpr Color WHITE_OPAQUE{255, 255, 255, 255};

inline Surface solid(int w, int h, Color c) {
    Surface s = Surface::create(w, h);
    s.fill(c);
    return s;
}

// Writes a picture as a PNG file, as the tool writes its pictures.
inline bool save_png(const Surface& s, const std::filesystem::path& file) {
    const std::optional<std::string> bytes = encode_png(s);
    return bytes && write_file_atomically(file, *bytes, Durability::Unsynced).ok();
}

// Writes a w x h PNG of one colour, creating its folders.
inline void write_png(const std::filesystem::path& file, int w, int h, Color c) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(save_png(solid(w, h, c), file)) << file;
}

inline void write_png(const std::filesystem::path& file, const Surface& s) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(save_png(s, file)) << file;
}

// A file that exists but is no picture.
inline void write_garbage(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "this is not a PNG";
}

// Counts the pixels for which pred holds.
template <class Pred>
int count_pixels(const Surface& s, Pred pred) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (pred(s.get_at(x, y))) ++n;
    return n;
}

inline int count_colour(const Surface& s, Color c) {
    return count_pixels(s, [c](Color p) { return p == c; });
}

inline bool all_pixels(const Surface& s, Color c) { return count_colour(s, c) == s.width() * s.height(); }

// The smallest rectangle holding every pixel whose alpha is not 0.
inline Rect ink_box(const Surface& s) {
    int l = s.width(), t = s.height(), r = -1, b = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.get_at(x, y).a != 0) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    if (r < 0) return Rect{};
    return Rect{l, t, r - l + 1, b - t + 1};
}

// Colour c at alpha a composited exactly over `under`, each channel rounded:
// the reference for the play-test's translucent layers.
inline Color blended(Color under, Color c, int a) {
    auto mix = [a](int s, int d) { return static_cast<std::uint8_t>((s * a + d * (255 - a) + 127) / 255); };
    return Color{mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
}

// Exact alpha compositing of layer onto dst at (x, y), each channel rounded,
// honouring dst's clip: the reference for the blends that must lose nothing.
inline void composite(Surface& dst, const Surface& layer, int x, int y) {
    const Rect area = Rect{x, y, layer.width(), layer.height()}.clip(dst.clip());
    for (int py = area.y; py < area.bottom(); ++py)
        for (int px = area.x; px < area.right(); ++px) {
            const Color s = layer.get_at(px - x, py - y), d = dst.get_at(px, py);
            auto mix = [&](int sv, int dv) {
                return static_cast<std::uint8_t>((sv * s.a + dv * (255 - s.a) + 127) / 255);
            };
            dst.set_at(px, py, Color{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), mix(255, d.a)});
        }
}

inline std::string show(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

inline std::string show(Rect r) {
    return "Rect{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + "}";
}

// Readable failure messages for the media types.
inline void PrintTo(const Color& c, std::ostream* os) { *os << show(c); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << show(r); }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
