/*
 * Wraps SDL surfaces in shared handles and moves pixels between them. The handles from create,
 * adopt and subsurface free their SDL surface when the last one goes; those from borrow leave it
 * to its owner. Whole-surface alpha lives in the handle, so blit lends it to SDL for one call and
 * then puts 255 back. The copying operations switch blending off and leave it on afterwards,
 * because the blend mode belongs to the SDL surface that several handles may share. Direct pixel
 * access assumes four bytes per pixel.
 */
#include "media/surface.hpp"

#include <cstddef>
#include <cstdint>

#include <SDL.h>

#include "media/nearest_stretch.hpp"

namespace {

void free_surface(SDL_Surface* s) { SDL_FreeSurface(s); }
// The deleter for borrowed surfaces: dropping the last handle leaves the SDL surface alone, so no
// handle may be used once the owner has freed it.
void keep_surface(SDL_Surface*) {}

SDL_Rect to_sdl(Rect r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// The result depends on the target's format, so a colour must be mapped again for each surface; a
// format without alpha drops c.a.
Uint32 map(const SDL_Surface* s, Color c) { return SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a); }

}  // namespace

Surface Surface::create(int w, int h) {
    // Negative sizes count as 0. A failed creation gives null, which adopt turns into an empty
    // Surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w < 0 ? 0 : w, h < 0 ? 0 : h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return adopt(s);
}

Surface Surface::create_opaque(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w < 0 ? 0 : w, h < 0 ? 0 : h, 32, SDL_PIXELFORMAT_RGB888);
    return adopt(s);
}

// The alpha is copied as it stands now: a later set_alpha on one handle does not reach the other,
// though their pixels stay common. parent_ goes along so that a shared view still keeps its pixels
// alive.
Surface Surface::share() const {
    Surface out;
    out.surf_ = surf_;
    out.parent_ = parent_;
    out.alpha_ = alpha_;
    return out;
}

Surface Surface::adopt(SDL_Surface* s) {
    Surface out;
    if (s) out.surf_ = std::shared_ptr<SDL_Surface>(s, free_surface);
    return out;
}

Surface Surface::borrow(SDL_Surface* s) {
    Surface out;
    if (s) out.surf_ = std::shared_ptr<SDL_Surface>(s, keep_surface);
    return out;
}

int Surface::width() const { return surf_ ? surf_->w : 0; }
int Surface::height() const { return surf_ ? surf_->h : 0; }

bool Surface::has_alpha_channel() const { return surf_ && surf_->format->Amask != 0; }

Surface Surface::copy() const {
    if (!surf_) return {};
    Surface out = Surface::create(width(), height());
    if (!out) return {};
    // Blending onto the transparent new image would darken translucent pixels: a red of 200 at
    // alpha 128 would arrive as about 100. With blending off and the modulation at 255, all four
    // channels arrive unchanged.
    SDL_SetSurfaceBlendMode(surf_.get(), SDL_BLENDMODE_NONE);
    SDL_SetSurfaceAlphaMod(surf_.get(), 255);
    SDL_BlitSurface(surf_.get(), nullptr, out.surf_.get(), nullptr);
    SDL_SetSurfaceBlendMode(surf_.get(), SDL_BLENDMODE_BLEND);
    out.alpha_ = alpha_;
    return out;
}

bool Surface::is_opaque() const {
    if (!surf_) return false;
    const SDL_Surface* s = surf_.get();
    const Uint32 amask = s->format->Amask;
    if (amask == 0) return true;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, not by width times 4: in a view the pitch is the parent's,
        // which can be wider than the view.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) return false;
    }
    return true;
}

// A translucent pixel keeps its full colour here and only loses its alpha. The handle's
// whole-surface alpha is not carried over, unlike in copy().
Surface Surface::opaque_copy() const {
    if (!surf_) return {};
    Surface out = create_opaque(width(), height());
    if (!out) return {};
    SDL_SetSurfaceBlendMode(surf_.get(), SDL_BLENDMODE_NONE);
    SDL_SetSurfaceAlphaMod(surf_.get(), 255);
    SDL_BlitSurface(surf_.get(), nullptr, out.surf_.get(), nullptr);
    SDL_SetSurfaceBlendMode(surf_.get(), SDL_BLENDMODE_BLEND);
    return out;
}

Surface Surface::subsurface(Rect r) const {
    if (!surf_) return {};
    // Clipping comes first because the address below is worked out from r unchecked.
    r = r.clip(rect());
    SDL_Surface* parent = surf_.get();
    // With a pitch of 400 and 4 bytes per pixel, a view at (10, 5) starts 5 * 400 + 10 * 4 = 2040
    // bytes in.
    auto* pixels = static_cast<Uint8*>(parent->pixels) + r.y * parent->pitch + r.x * parent->format->BytesPerPixel;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(r.w > 0 && r.h > 0 ? pixels : nullptr, r.w, r.h, 32,
                                                        parent->pitch, parent->format->format);
    Surface out = adopt(s);
    if (out) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        // SDL does not own pixels handed to it, so the view holds on to the surface that does. A
        // view of a view keeps that first surface, not the view in between.
        out.parent_ = parent_ ? parent_ : surf_;
    }
    return out;
}

void Surface::fill(Color c) {
    if (surf_) SDL_FillRect(surf_.get(), nullptr, map(surf_.get(), c));
}

void Surface::fill(Color c, Rect r) {
    if (!surf_ || r.w <= 0 || r.h <= 0) return;
    SDL_Rect sr = to_sdl(r);
    SDL_FillRect(surf_.get(), &sr, map(surf_.get(), c));
}

void Surface::blit(const Surface& src, int x, int y) {
    if (!src) return;
    blit(src, x, y, src.rect());
}

void Surface::blit(const Surface& src, int x, int y, Rect src_area) {
    if (!surf_ || !src.surf_) return;
    SDL_Surface* s = src.surf_.get();
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    // Set on every blit, since two handles on the same SDL surface may carry different alphas.
    SDL_SetSurfaceAlphaMod(s, static_cast<Uint8>(src.alpha_.value_or(255)));
    SDL_Rect from = to_sdl(src_area);
    // SDL takes only the position from this rectangle; the size comes from the source area.
    SDL_Rect to{x, y, 0, 0};
    SDL_BlitSurface(s, &from, surf_.get(), &to);
    SDL_SetSurfaceAlphaMod(s, 255);
}

// The source's whole-surface alpha is ignored: the modulation is still at the 255 that the other
// operations leave behind.
void Surface::blit_replace(const Surface& src, int x, int y) {
    if (!surf_ || !src.surf_) return;
    SDL_Surface* s = src.surf_.get();
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect to{x, y, 0, 0};
    SDL_BlitSurface(s, nullptr, surf_.get(), &to);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
}

void Surface::blit_scaled(const Surface& src, Rect area) {
    if (!surf_ || !src.surf_ || area.w <= 0 || area.h <= 0) return;
    // The stretches below write at computed addresses, so an area reaching outside must be turned
    // away before them.
    if (area.x < 0 || area.y < 0 || area.right() > width() || area.bottom() > height()) return;
    SDL_Surface* s = src.surf_.get();
    SDL_Surface* d = surf_.get();
    const SDL_Rect to = to_sdl(area);
    if (s->format->format == d->format->format && s->format->BytesPerPixel == 4) {
        // Dropping rows and columns to shrink would lose one-pixel lines and
        // break the strokes of small text, so a smaller copy is filtered. A
        // larger one repeats pixels: sharp, and a fifth of the cost of
        // filtering, which grows with the pixels written.
        if (area.w < s->w || area.h < s->h) {
            // Shrinking along one axis is enough to come here: 100 x 50 drawn into 200 x 40 is
            // filtered.
            SDL_SoftStretchLinear(s, nullptr, d, &to);
        } else if (SDL_MUSTLOCK(s) || SDL_MUSTLOCK(d)) {
            // A surface that must be locked, such as a run-length encoded one, may have no plain
            // pixels to read, so SDL's own stretch handles it.
            SDL_SoftStretch(s, nullptr, d, &to);
        } else {
            // The same pixels as SDL_SoftStretch, which works out each pixel's
            // position as it goes and costs several times a copy at 4K.
            // The choice of pixels for the last pair of sizes is kept: a
            // window enlarges its picture to the same size frame after frame.
            thread_local std::optional<NearestStretch> last;
            // Rebuilt only when one of the four sizes differs from the last call on this thread.
            if (!last || !last->fits(s->w, s->h, area.w, area.h)) last.emplace(s->w, s->h, area.w, area.h);
            const NearestStretch& stretch = *last;
            auto* first = static_cast<unsigned char*>(d->pixels) + std::ptrdiff_t{area.y} * d->pitch + area.x * 4;
            stretch.copy(static_cast<const std::uint32_t*>(s->pixels), s->pitch,
                         reinterpret_cast<std::uint32_t*>(first), d->pitch);
        }
        return;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    // SDL writes the clipped rectangle back into its argument, so it gets a copy.
    SDL_Rect scaled = to;
    SDL_BlitScaled(s, nullptr, d, &scaled);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
}

Surface Surface::encoded_for_blits() const {
    Surface out = copy();
    // If copy() failed, the empty Surface is returned as it is.
    if (out.surf_) SDL_SetSurfaceRLE(out.surf_.get(), 1);
    return out;
}

void Surface::set_alpha(std::optional<int> alpha) {
    // Out-of-range values are clamped, so 300 becomes 255 and -5 becomes 0, which keeps blit's
    // cast to a byte exact.
    if (alpha) alpha = *alpha < 0 ? 0 : *alpha > 255 ? 255 : *alpha;
    alpha_ = alpha;
}

std::optional<int> Surface::alpha() const { return alpha_; }

void Surface::set_clip(std::optional<Rect> r) {
    if (!surf_) return;
    if (r) {
        SDL_Rect sr = to_sdl(*r);
        // SDL cuts the rectangle down to the surface, so clip() never reaches outside it.
        SDL_SetClipRect(surf_.get(), &sr);
    } else {
        SDL_SetClipRect(surf_.get(), nullptr);
    }
}

Rect Surface::clip() const {
    if (!surf_) return {};
    SDL_Rect r;
    SDL_GetClipRect(surf_.get(), &r);
    return Rect{r.x, r.y, r.w, r.h};
}

Color Surface::get_at(int x, int y) const {
    // Outside the surface the answer is a default Color, the same as for an empty Surface.
    if (!surf_ || !rect().collidepoint(x, y)) return {};
    SDL_Surface* s = surf_.get();
    // An encoded picture has its pixels only while locked.
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    Color c;
    if (s->pixels) {
        Uint32 px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    }
    if (locked) SDL_UnlockSurface(s);
    return c;
}

void Surface::set_at(int x, int y, Color c) {
    // Testing the clip rectangle honours set_clip and also keeps the write inside the pixels.
    if (!surf_ || !clip().collidepoint(x, y)) return;
    SDL_Surface* s = surf_.get();
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    if (s->pixels) *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4) = map(s, c);
    if (locked) SDL_UnlockSurface(s);
}
