/*
 * Cuts the floor tile from the left of its picture, greys it on request and scales it to the cell
 * height. Each way the picture can prove unusable ends in the same flat tile, so callers need no
 * error path.
 */
#include "content/floor_tile.hpp"

#include <algorithm>
#include <cmath>

#include "content/world.hpp"
#include "media/color.hpp"
#include "media/draw.hpp"
#include "media/image.hpp"

int floor_gray_level(Color c) {
    long grey = std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
    // The brightened value becomes a whole number by truncation, like every
    // real turned into an integer: 101 gives 171, not 172.
    auto bright = static_cast<long>(static_cast<double>(grey) * 1.7);
    // The clip keeps the result within a byte, which the cast in load_floor_tile() needs: grey 200
    // gives 340, then 255.
    return static_cast<int>(std::min(255L, bright));
}

Surface load_floor_tile(const Paths& paths, bool gray) {
    auto flat = [gray] {
        Surface tile = Surface::create(CELL, CELL);
        tile.fill(gray ? FLOOR_FALLBACK_GRAY : FLOOR_FALLBACK_COLOR);
        return tile;
    };
    std::optional<Surface> picture = load_image(paths.sprites / "editorandgame" / "other" / "floor.png");
    int tw = picture ? picture->width() / 4 : 0;
    // A picture under 4 pixels wide has a quarter of 0 and counts as unusable.
    if (!picture || tw < 1 || picture->height() < 1) return flat();
    Surface tile = picture->subsurface(Rect{0, 0, tw, picture->height()}).copy();
    if (gray) {
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                auto v = static_cast<std::uint8_t>(floor_gray_level(tile.get_at(x, y)));
                tile.set_at(x, y, Color{v, v, v, 255});
            }
        }
    }
    // Whole-number floor of w * 60 / h keeps the tile's aspect.
    Surface scaled = scale_smooth(tile, tile.width() * CELL / tile.height(), CELL);
    // A very narrow tile can reach width 0, as 1 * 60 / 100 does.
    if (!scaled) return flat();
    return scaled;
}
