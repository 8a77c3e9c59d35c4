#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "media/surface.hpp"

class SystemFont;

// Loads a picture, scaled to size when one is given (unfiltered for pixel
// art, smooth otherwise). Never fails: a missing or broken file gives a
// placeholder of the requested size, or 64 x 64 without one.
Surface load_img(const std::filesystem::path& path, std::optional<Size> size = std::nullopt, bool pixel_art = false);

// Darkens surf with a window-sized black layer at the given alpha.
void overlay(Surface& surf, int alpha = 120);

// img scaled smoothly by hover_s when hovered, else an unscaled copy.
Surface hover_scale(const Surface& img, bool hovered, double hover_s = 1.06);

// Draws text in the system font so that the point named by anchor lies at
// (cx, cy).
void draw_text_sys(SystemFont& font, Surface& surf, std::string_view text, int size, Color colour, int cx, int cy,
                   Anchor anchor = Anchor::Center);

// Draws img so that the point named by anchor lies at (x, y).
void blit_anchored(Surface& surf, const Surface& img, int x, int y, Anchor anchor);
