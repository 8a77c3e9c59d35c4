#pragma once

#include <filesystem>
#include <memory>

#include "app/app.hpp"
#include "storage/level_file.hpp"

// A level's colours and music, chosen over the editor it returns to.
class LevelSettings : public Scene {
public:
    LevelSettings(App& app, std::filesystem::path path, LevelDataRef data, std::shared_ptr<Scene> return_editor);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
};
