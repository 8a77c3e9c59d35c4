#pragma once

#include "app/app.hpp"

// The first screen until the title screen exists: the program's name over the
// background, so a start shows the window, the loop and the font at work.
class StandInScene : public Scene {
public:
    explicit StandInScene(App& app);
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
    Surface bg_;
    int frame_ = 0;
};
