#pragma once

#include "app/app.hpp"

// The user settings: the wave trail and the music volume.
class Settings : public Scene {
public:
    Settings(App& app);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
};
