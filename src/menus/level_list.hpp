#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.hpp"
#include "storage/level_file.hpp"

// One level file of the list and the document read from it.
struct LevelEntry {
    std::filesystem::path path;
    std::string filename;
    LevelDataRef data;
};

// Every level file of the levels folder as a card, and the new-level button.
class LevelList : public Scene {
public:
    LevelList(App& app);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;

private:
    App& app_;
};
