/*
 * Shows the title screen and turns a left press on one of its three buttons into the next scene.
 * Static functions work out the button rectangles, and clicks, drawing and controls() all take
 * them from there, so a button moved there moves for all three. Each update advances a frame
 * counter, from which draw gets the logo's height.
 */
#include "menus/main_menu.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "content/world.hpp"
#include "media/color.hpp"
#include "media/pictures.hpp"
#include "menus/editor_menu.hpp"
#include "menus/icon_editor.hpp"
#include "menus/settings_screen.hpp"
#include "text/bitmap_font.hpp"

MainMenu::MainMenu(App& app, std::string notice) : app_(app), notice_(std::move(notice)) {
    const auto menu = app.res.paths.sprites / "menu";
    logo_ = load_img(menu / "logo.png", Size{708, 72}, true);
    btn_make_ = HoverImage(load_img(menu / "make.png", Size{BTN_SIZE, BTN_SIZE}), 1.06);
    btn_icon_ = HoverImage(load_img(menu / "iconeditor.png", Size{BTN_SIZE, BTN_SIZE}), 1.06);
    btn_settings_ = HoverImage(load_img(menu / "settings.png", Size{64, 64}), 1.15);
    bg_ = MenuBackdrop(menu_background(app.res), 100);
}

// This centre and icon_rect's are 180 pixels apart; with a side of 128 that leaves a gap of 52.
Rect MainMenu::make_rect() {
    return Rect{0, 0, BTN_SIZE, BTN_SIZE}.placed(Anchor::Center, WIDTH / 2 - 90, HEIGHT / 2 + 60);
}

Rect MainMenu::icon_rect() {
    return Rect{0, 0, BTN_SIZE, BTN_SIZE}.placed(Anchor::Center, WIDTH / 2 + 90, HEIGHT / 2 + 60);
}

// Centred 50 pixels in from the top right corner, so a side of 64 leaves an 18 pixel margin.
Rect MainMenu::settings_rect() { return Rect{0, 0, 64, 64}.placed(Anchor::Center, WIDTH - 50, 50); }

int MainMenu::logo_center_y(long long t) {
    // A fractional centre becomes a whole pixel by truncation; the value
    // stays within 174..186, so the conversion is always defined.
    return static_cast<int>(180.0 + 6.0 * std::sin(0.03 * static_cast<double>(t)));
}

void MainMenu::handle_event(const Event& e) {
    if (e.type != EventType::MouseDown || e.button != 1) return;
    // The three rectangles do not overlap, so one press makes at most one scene.
    if (make_rect().collidepoint(e.x, e.y)) app_.scene = std::make_shared<EditorMenu>(app_);
    if (icon_rect().collidepoint(e.x, e.y)) app_.scene = std::make_shared<IconEditor>(app_);
    if (settings_rect().collidepoint(e.x, e.y)) app_.scene = std::make_shared<SettingsScreen>(app_);
}

void MainMenu::update() { ++t_; }

void MainMenu::draw(Surface& screen) {
    BitmapFont& font = app_.res.font;
    const Point mouse = app_.res.platform.pointer();
    bg_.draw(screen);
    blit_anchored(screen, logo_, WIDTH / 2, logo_center_y(t_), Anchor::Center);

    struct Button {
        // A reference to the member, so the loop copies no picture.
        const HoverImage& img;
        Rect r;
        const char* label;
    };
    for (const Button& b : {Button{btn_make_, make_rect(), "Editor"}, Button{btn_icon_, icon_rect(), "Icon Editor"}}) {
        draw_labelled_button(screen, font, b.img, b.r, b.label, b.r.collidepoint(mouse));
    }
    const Rect settings = settings_rect();
    btn_settings_.draw(screen, settings, settings.collidepoint(mouse));

    font.draw_text(screen, "click a button to get started", 16, DIM, WIDTH / 2, HEIGHT - 36);
    // The system font: a notice names files, with their dots and slashes.
    if (!notice_.empty())
        draw_text_sys(app_.res.system_font, screen, notice_, 14, RED, WIDTH / 2, HEIGHT - 64);
}

std::vector<SceneControl> MainMenu::controls() const {
    return {{make_rect(), 3}, {icon_rect(), 3}, {settings_rect(), 3}};
}
