/*
 * Shows two picture buttons over a menu backdrop and turns input into a change of scene. Drawing,
 * clicks and controls() take their rectangles from the same two static functions, so a button is
 * hit where it is drawn. The screen is left by putting another scene into app_.scene: Escape gives
 * the main menu, a left click on Create the level list.
 */
#include "menus/editor_menu.hpp"

#include <memory>

#include "content/world.hpp"
#include "media/color.hpp"
#include "media/pictures.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"
#include "text/bitmap_font.hpp"

EditorMenu::EditorMenu(App& app) : app_(app) {
    const auto menu = app.res.paths.sprites / "menu";
    bg_ = MenuBackdrop(menu_background(app.res), 120);
    btn_create_ = HoverImage(load_img(menu / "createbutton.png", Size{BTN_SIZE, BTN_SIZE}), 1.06);
    btn_mappacks_ = HoverImage(load_img(menu / "mappacks.png", Size{BTN_SIZE, BTN_SIZE}), 1.06);
}

// The two centres lie 90 pixels either side of the middle, at x 550 and 730, so the buttons do not
// overlap while BTN_SIZE is at most 180.
Rect EditorMenu::create_rect() {
    return Rect{0, 0, BTN_SIZE, BTN_SIZE}.placed(Anchor::Center, WIDTH / 2 - 90, HEIGHT / 2);
}

Rect EditorMenu::mappacks_rect() {
    return Rect{0, 0, BTN_SIZE, BTN_SIZE}.placed(Anchor::Center, WIDTH / 2 + 90, HEIGHT / 2);
}

void EditorMenu::handle_event(const Event& e) {
    if (e.type == EventType::KeyDown && e.key == keys::ESCAPE) {
        app_.scene = std::make_shared<MainMenu>(app_);
    } else if (e.type == EventType::MouseDown && e.button == 1) {
        if (create_rect().collidepoint(e.x, e.y)) app_.scene = std::make_shared<LevelList>(app_);
        // Map Packs takes its click and opens nothing: there are no packs yet.
    }
}

void EditorMenu::draw(Surface& screen) {
    BitmapFont& font = app_.res.font;
    const Point mouse = app_.res.platform.pointer();
    bg_.draw(screen);
    font.draw_text(screen, "Editor", 52, WHITE, WIDTH / 2, 120);

    // Holds a reference to the member's picture, so no image is copied on each frame.
    struct Button {
        const HoverImage& img;
        Rect r;
        const char* label;
    };
    for (const Button& b : {Button{btn_create_, create_rect(), "Create"}, Button{btn_mappacks_, mappacks_rect(), "Map Packs"}}) {
        draw_labelled_button(screen, font, b.img, b.r, b.label, b.r.collidepoint(mouse));
    }
    font.draw_text(screen, "ESC \u2014 back", 18, DIM, WIDTH / 2, HEIGHT - 40);
}

std::vector<SceneControl> EditorMenu::controls() const { return {{create_rect(), 3}, {mappacks_rect(), 3}}; }
