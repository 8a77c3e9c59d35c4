#pragma once

#include <array>
#include <string>
#include <utility>

#include "app/app.hpp"
#include "app/menu_backdrop.hpp"
#include "content/catalogue.hpp"
#include "content/player_modes.hpp"
#include "content/sprites.hpp"

// Chooses the icon of each player mode for the rest of the run: a click on a
// card stores the choice in the App at once, where the next play-test finds it.
class IconEditor : public Scene {
public:
    IconEditor(App& app);

    void handle_event(const Event& e) override;
    void draw(Surface& screen) override;
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "icons";
    std::string_view name() const override { return NAME; }
    std::vector<SceneControl> controls() const override;

private:
    // The icons of the current tab's mode.
    const std::vector<IconEntry>& icons() const;
    // The current tab's choice.
    const std::string& selected() const;
    void set_selected(std::string_view id);
    void left_press(Point p);

    void draw_cards(Surface& screen, Point pointer);
    void draw_preview(Surface& screen);

    App& app_;
    MenuBackdrop backdrop_;
    // Each tab's picture while it is the current tab, and otherwise.
    std::array<std::pair<Surface, Surface>, MODE_COUNT> tab_imgs_;
    // The icons at card and preview size, scaled once.
    SpriteMap card_icons_;
    SpriteMap preview_icons_;
    int tab_ = 0;
    int scroll_ = 0;
    // Each mode's choice, as in the App.
    std::array<std::string, MODE_COUNT> selected_;
};
