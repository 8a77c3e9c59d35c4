#pragma once

#include "app/app.hpp"
#include "app/menu_backdrop.hpp"
#include "app/widgets.hpp"
#include "media/rect.hpp"

// Between the title screen and the level list: Create and Map Packs.
class EditorMenu : public Scene {
public:
    EditorMenu(App& app);

    void handle_event(const Event& e) override;
    void draw(Surface& screen) override;
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "editor-menu";
    std::string_view name() const override { return NAME; }
    std::vector<SceneControl> controls() const override;

    static Rect create_rect();
    static Rect mappacks_rect();

private:
    App& app_;
    MenuBackdrop bg_;
    HoverImage btn_create_;
    HoverImage btn_mappacks_;
};
