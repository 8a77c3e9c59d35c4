#pragma once

#include <memory>
#include <optional>

#include "media/color.hpp"
#include "media/rect.hpp"

struct SDL_Surface;

// A drawable image with per-pixel alpha (or, for the window's back buffer,
// without). A Surface is moved, not copied: copy() makes a new image, and
// share() a second handle on the same pixels, said out loud, so a screen that
// changes a picture never changes a cached sprite or glyph by accident. A
// default-constructed Surface is empty: drawing onto it or with it does
// nothing.
class Surface {
public:
    Surface() = default;
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // A new image of w x h with per-pixel alpha, fully transparent.
    static Surface create(int w, int h);
    // A new opaque image of w x h without an alpha channel, black, in the
    // format of the window's back buffer (XRGB8888).
    static Surface create_opaque(int w, int h);
    // Takes ownership of an SDL surface (null gives an empty Surface).
    static Surface adopt(SDL_Surface* s);
    // Wraps a surface owned elsewhere (the window's back buffer).
    static Surface borrow(SDL_Surface* s);

    explicit operator bool() const { return surf_ != nullptr; }
    int width() const;
    int height() const;
    Rect rect() const { return Rect{0, 0, width(), height()}; }
    bool has_alpha_channel() const;

    // A new image with the same pixels.
    Surface copy() const;
    // A second handle on these very pixels: drawing through either changes both.
    Surface share() const;
    // True when no pixel is translucent or transparent (always for an image
    // without an alpha channel).
    bool is_opaque() const;
    // A copy without the alpha channel, in the back buffer's format. Copying
    // it with blit_replace onto an opaque surface gives the same colours as
    // blending an opaque original, and costs a plain memory copy when the
    // target has that format.
    Surface opaque_copy() const;
    // A copy kept run-length encoded, for pictures that are only ever drawn:
    // a blit skips its transparent runs and copies its opaque runs instead of
    // blending every pixel. Reading or writing its pixels decodes it for the
    // moment, which is slow.
    Surface encoded_for_blits() const;
    // A view of r: drawing onto it draws onto this surface, with r's top-left
    // corner as its origin. r is clipped to this surface.
    Surface subsurface(Rect r) const;

    // Writes the colour and its alpha into every pixel of r (or the whole
    // surface), without blending. Honours the clip rectangle.
    void fill(Color c);
    void fill(Color c, Rect r);

    // Draws src with its top-left corner at (x, y), blending by src's per-pixel
    // alpha and whole-surface alpha. Honours this surface's clip rectangle.
    void blit(const Surface& src, int x, int y);
    void blit(const Surface& src, int x, int y, Rect src_area);
    // Copies src's pixels, alpha included, without blending.
    void blit_replace(const Surface& src, int x, int y);
    // Copies all of src, without blending, scaled to fill area. An area that
    // does not lie wholly on this surface draws nothing.
    void blit_scaled(const Surface& src, Rect area);

    // Whole-surface alpha, used when this surface is blitted; nullopt clears it.
    void set_alpha(std::optional<int> alpha);
    std::optional<int> alpha() const;

    // Restricts drawing onto this surface to r; nullopt draws everywhere.
    void set_clip(std::optional<Rect> r);
    Rect clip() const;

    Color get_at(int x, int y) const;
    void set_at(int x, int y, Color c);

    SDL_Surface* sdl() const { return surf_.get(); }

private:
    std::shared_ptr<SDL_Surface> surf_;
    std::shared_ptr<SDL_Surface> parent_;  // keeps a sub-surface's pixels alive
    std::optional<int> alpha_;
};
