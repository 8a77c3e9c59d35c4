#pragma once

#include <filesystem>
#include <string>

#include "app/app.hpp"
#include "storage/level_file.hpp"

// The grid editor of one level document, shared with the screen that opened it.
class LevelEditor : public Scene {
public:
    LevelEditor(App& app, std::filesystem::path path, LevelDataRef data);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

    // Shows a status message for two seconds, as a save does.
    void show_status(const std::string& message);

private:
    App& app_;
};
