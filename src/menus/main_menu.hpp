#pragma once

#include <string>

#include "app/app.hpp"
#include "app/menu_backdrop.hpp"
#include "app/widgets.hpp"
#include "media/rect.hpp"

// The side of the large square buttons of the menus.
constexpr int BTN_SIZE = 128;

// The title screen: the logo and the ways into the editor, the icon editor and the settings.
class MainMenu : public Scene {
public:
    // notice: a line shown at the foot of the screen, such as why a level
    // named on the command line could not be opened.
    explicit MainMenu(App& app, std::string notice = {});

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "title";
    std::string_view name() const override { return NAME; }
    std::vector<SceneControl> controls() const override;

    // The buttons' rectangles: where they take clicks and, unscaled, where they are drawn.
    static Rect make_rect();
    static Rect icon_rect();
    static Rect settings_rect();
    // The logo's centre line after t frames: it rises and sinks by up to 6
    // pixels about y 180, starting in the middle.
    static int logo_center_y(long long t);

private:
    App& app_;
    Surface logo_;
    HoverImage btn_make_;
    HoverImage btn_icon_;
    HoverImage btn_settings_;
    MenuBackdrop bg_;
    long long t_ = 0;  // frames since the screen was made
    std::string notice_;
};
