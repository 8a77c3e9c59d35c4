#pragma once

#include <memory>

#include "app/app.hpp"
#include "menus/level_list.hpp"

// What to do with one level: rename it, edit it or delete it.
class LevelContextMenu : public Scene {
public:
    LevelContextMenu(App& app, std::shared_ptr<LevelEntry> entry);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
};
