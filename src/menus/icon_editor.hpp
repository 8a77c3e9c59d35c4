#pragma once

#include "app/app.hpp"

// Chooses the icon of each player mode for the rest of the run.
class IconEditor : public Scene {
public:
    IconEditor(App& app);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
};
