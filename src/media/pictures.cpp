/*
 * Helpers that turn files, images and text into surfaces and place them on a target. Scaling is
 * left to the draw functions and decoding to load_image. Text is rendered to an image first, then
 * takes the same anchored blit as any picture.
 */
#include "media/pictures.hpp"

#include <string>

#include "media/draw.hpp"
#include "media/image.hpp"
#include "media/system_font.hpp"
#include "media/window_size.hpp"

Surface load_img(const std::filesystem::path& path, std::optional<Size> size, bool pixel_art) {
    std::optional<Surface> img = load_image(path);
    if (img && size) {
        Surface scaled = pixel_art ? scale_nearest(*img, size->w, size->h) : scale_smooth(*img, size->w, size->h);
        // Scaling to a side below 1 gives an empty surface, which is treated like a failed load
        // and ends in the placeholder.
        img = scaled ? std::optional<Surface>(std::move(scaled)) : std::nullopt;
    }
    if (img) return std::move(*img);
    Size s = size.value_or(Size{64, 64});
    Surface placeholder = Surface::create(s.w, s.h);
    placeholder.fill(PLACEHOLDER_COLOR);
    return placeholder;
}

void overlay(Surface& surf, int alpha) {
    if (alpha <= 0) return;
    // The layer is window-sized whatever surf's size; only the part over surf
    // can show, so a layer of that part gives the same pixels.
    Rect area = Rect{0, 0, WIDTH, HEIGHT}.clip(surf.rect());
    Surface layer = Surface::create(area.w, area.h);
    // Clamped before the narrowing cast, since 300 would otherwise wrap to 44.
    layer.fill(Color{0, 0, 0, static_cast<std::uint8_t>(alpha > 255 ? 255 : alpha)});
    surf.blit(layer, 0, 0);
}

Surface hover_scale(const Surface& img, bool hovered, double hover_s) {
    double factor = hovered ? hover_s : 1.0;
    // Truncates: 64 pixels at 1.06 is 67.84, so 67.
    int w = static_cast<int>(img.width() * factor);
    int h = static_cast<int>(img.height() * factor);
    return scale_smooth(img, w, h);
}

void blit_anchored(Surface& surf, const Surface& img, int x, int y, Anchor anchor) {
    if (!img) return;
    // A 101-pixel-wide image centred on x = 200 starts at 200 - 50 = 150.
    Rect r = img.rect().placed(anchor, x, y);
    surf.blit(img, r.x, r.y);
}

void draw_text_sys(SystemFont& font, Surface& surf, std::string_view text, int size, Color colour, int cx, int cy,
                   Anchor anchor) {
    Surface img = font.render(std::string(text), size, colour);
    blit_anchored(surf, img, cx, cy, anchor);
}
