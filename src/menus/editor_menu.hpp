#pragma once

#include "app/app.hpp"

// Between the title screen and the level list: Create and Map Packs.
class EditorMenu : public Scene {
public:
    EditorMenu(App& app);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
};
