/*
 * Loads the shared menu picture on demand and prepares the flattened copy that a menu puts on
 * screen each frame.
 */
#include "app/menu_backdrop.hpp"

#include "app/app.hpp"
#include "content/world.hpp"
#include "media/color.hpp"
#include "media/pictures.hpp"

MenuBackdrop::MenuBackdrop(const Surface& bg, int overlay_alpha) : composed_(Surface::create_opaque(WIDTH, HEIGHT)) {
    composed_.fill(DARK);
    composed_.blit(bg, 0, 0);
    overlay(composed_, overlay_alpha);
}

const Surface& menu_background(Resources& res) {
    // While menu_bg tests false, each call tries the load again.
    if (!res.menu_bg) res.menu_bg = load_img(res.paths.sprites / "editorandgame" / "other" / "bg.png", Size{WIDTH, HEIGHT});
    return res.menu_bg;
}

void MenuBackdrop::draw(Surface& screen) const { screen.blit_replace(composed_, 0, 0); }
