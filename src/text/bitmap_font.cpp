/*
 * Turns text into pictures by laying out one scaled, tinted glyph per character. The text is
 * decoded to code points, A to Z are folded to lower case, and get finds each glyph in a cache or
 * makes it from the picture loaded at construction. The glyphs are then copied side by side into a
 * new surface, which draw_text places by its anchor.
 */
#include "text/bitmap_font.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "media/pictures.hpp"
#include "media/draw.hpp"
#include "media/image.hpp"

std::u32string utf8_code_points(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // A stray continuation byte, or a byte from 0xF8 up, gets length 0 and so counts as
        // broken.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= text.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a good character behind a broken start survives: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

int BitmapFont::native_height(char32_t ch) {
    switch (ch) {
    case 'a': case 'j': case 'u': case 'w': return 87;
    case 'c': case 'g': case 'o': case 'q': case 's': return 89;
    case '1': case '4': case '7': return 43;
    case '2': case '5': return 44;
    case '6': case '8': case '9': return 45;
    case '0': case '3': return 46;
    case '%': return 48;
    default: return CAP_H;
    }
}

BitmapFont::BitmapFont(const std::filesystem::path& font_dir) {
    for (char ch : CHARS) {
        std::string file = ch == '%' ? "percent.png" : std::string(1, ch) + ".png";
        if (std::optional<Surface> img = load_image(font_dir / file); img && img->width() > 0 && img->height() > 0)
            raw_.emplace(static_cast<char32_t>(ch), std::move(*img));
    }
}

const Surface* BitmapFont::get(char32_t ch, int h, Color colour) {
    std::uint32_t rgb = (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
    auto key = std::make_tuple(ch, h, rgb);
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    auto raw = raw_.find(ch);
    if (raw == raw_.end()) return nullptr;
    // Quotient first, then product: at height 23 a glyph of native height 86
    // comes out 22 rows high because the product falls just below 23.
    double ratio = static_cast<double>(h) / CAP_H;
    int gh = std::max(1, static_cast<int>(native_height(ch) * ratio));
    // The width keeps the proportions of the file's picture. The division is sound because the
    // constructor keeps no picture of zero height.
    int gw = std::max(1, raw->second.width() * gh / raw->second.height());
    Surface glyph = scale_smooth(raw->second, gw, gh);
    multiply_rgb(glyph, Color{colour.r, colour.g, colour.b, 255});
    // Map entries do not move when others are added, so render_surf can hold these pointers while
    // it asks for more glyphs.
    return &cache_.emplace(key, std::move(glyph)).first->second;
}

Surface BitmapFont::render_surf(std::string_view text, int h, Color colour) {
    struct Entry {
        const Surface* glyph;
        int width;
        int offset;
    };
    std::vector<Entry> entries;
    for (char32_t ch : utf8_code_points(text)) {
        if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
        if (ch == ' ') {
            entries.push_back({nullptr, h / 2, 0});
        } else if (const Surface* g = get(ch, h, colour)) {
            // Glyphs share a bottom edge at h. At h 86 'c' is 89 rows high and starts at -3; '1'
            // is 43 high and starts at 43.
            entries.push_back({g, g->width(), h - g->height()});
        } else {
            entries.push_back({nullptr, h / 3, 0});
        }
    }
    int gap = std::max(1, h / 14);
    int width = 0;
    for (const Entry& e : entries) width += e.width;
    // Gaps stand only between entries: three entries have two.
    if (!entries.empty()) width += (static_cast<int>(entries.size()) - 1) * gap;
    Surface out = Surface::create(std::max(1, width), h);
    int x = 0;
    for (const Entry& e : entries) {
        // Glyphs never overlap, so copying keeps their edges' colour exact
        // where blending onto the transparent picture would darken them.
        if (e.glyph) out.blit_replace(*e.glyph, x, e.offset);
        x += e.width + gap;
    }
    return out;
}

void BitmapFont::draw_text(Surface& surf, std::string_view text, int size, Color colour, int cx, int cy,
                           Anchor anchor) {
    Surface img = render_surf(text, size, colour);
    blit_anchored(surf, img, cx, cy, anchor);
}
