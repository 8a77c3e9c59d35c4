#include "media/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

std::optional<Surface> load_image(const std::filesystem::path& path) {
    SDL_Surface* raw = IMG_Load(path.string().c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!converted) return std::nullopt;
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_BLEND);
    return Surface::adopt(converted);
}

namespace {

// An SDL stream that appends what is written to a string: the encoder
// writes into memory, and the caller alone decides how the bytes reach a
// file (SDL's own file writer does not report a short write).
Sint64 grow_size(SDL_RWops*) { return -1; }
Sint64 grow_seek(SDL_RWops*, Sint64, int) { return -1; }
size_t grow_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t grow_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::string*>(rw->hidden.unknown.data1);
    bytes->append(static_cast<const char*>(data), size * count);
    return count;
}
int grow_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::optional<std::string> encode_png(const Surface& s) {
    if (!s) return std::nullopt;
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return std::nullopt;
    rw->size = grow_size;
    rw->seek = grow_seek;
    rw->read = grow_read;
    rw->write = grow_write;
    rw->close = grow_close;
    rw->hidden.unknown.data1 = &bytes;
    // The stream is closed (and freed) by the call.
    if (IMG_SavePNG_RW(s.sdl(), rw, 1) != 0 || bytes.empty()) return std::nullopt;
    return bytes;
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
