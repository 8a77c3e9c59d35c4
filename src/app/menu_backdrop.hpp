#pragma once

#include "media/surface.hpp"

struct Resources;

// The background picture every menu shows: read from the assets the first
// time a menu asks for it and kept in res for the rest of the run.
const Surface& menu_background(Resources& res);

// A menu's background picture under its darkening overlay, composed once over
// the cleared screen: drawing it is then a plain copy instead of two
// full-window blends every frame, with the same pixels.
class MenuBackdrop {
public:
    MenuBackdrop() = default;
    // bg is drawn at the top-left corner over DARK, then darkened by overlay(alpha).
    MenuBackdrop(const Surface& bg, int overlay_alpha);
    // Covers the window-sized screen; expects it cleared to DARK, as every frame starts.
    void draw(Surface& screen) const;

private:
    Surface composed_;
};
