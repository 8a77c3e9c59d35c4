#pragma once

#include "app/app.hpp"

// The title screen: the logo and the ways into the editor, the icon editor and the settings.
class MainMenu : public Scene {
public:
    MainMenu(App& app);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
};
