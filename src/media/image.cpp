#include "media/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

std::optional<Surface> load_image(const std::filesystem::path& path) {
    SDL_Surface* raw = IMG_Load(path.string().c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!converted) return std::nullopt;
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_BLEND);
    return Surface::adopt(converted);
}

bool save_png(const Surface& s, const std::filesystem::path& path) {
    if (!s) return false;
    return IMG_SavePNG(s.sdl(), path.string().c_str()) == 0;
}

PixelRows xrgb_rows(const Surface& s, Surface& scratch) {
    SDL_Surface* src = s.sdl();
    if (!src) return {};
    if (src->format->format != SDL_PIXELFORMAT_XRGB8888 && src->format->format != SDL_PIXELFORMAT_ARGB8888) {
        scratch = Surface::adopt(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_XRGB8888, 0));
        src = scratch.sdl();
        if (!src) return {};
    }
    return {static_cast<const std::uint8_t*>(src->pixels), src->pitch, src->w, src->h};
}
