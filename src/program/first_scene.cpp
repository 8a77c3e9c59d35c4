#include "program/first_scene.hpp"

#include <cstdio>

#include "editor/open_level.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"
#include "playtest/playtest.hpp"
#include "storage/json_text.hpp"
#include "storage/level_file.hpp"
#include "storage/level_document.hpp"

std::shared_ptr<Scene> make_first_scene(App& app) { return std::make_shared<MainMenu>(app); }

std::string why_level_cannot_open(const std::filesystem::path& path) {
    if (!read_text_file(path)) return path.string() + ": cannot be read: " + why_unreadable(path);
    return path.string() + ": is not a level file (it holds no JSON object)";
}

std::shared_ptr<Scene> open_level_file(App& app, const LevelToOpen& level) {
    LevelDataRef data = load_level(level.path);
    if (data->source().state != LevelSource::State::Readable) {
        const std::string why = why_level_cannot_open(level.path);
        std::fprintf(stderr, "zandrilo: %s\n", why.c_str());
        return std::make_shared<MainMenu>(app, why);
    }
    // Just read, so nothing to write: the first save or the close writes
    // it, and only if it changed.
    std::shared_ptr<Scene> editor = app.screens->editor(app, level.path, data, LevelFileWrite::Done);
    if (!level.playtest) return editor;
    auto playtest = std::make_shared<Playtest>(app, data, editor);
    if (level.start) playtest->start_from(*level.start);
    return playtest;
}

const Navigation& program_screens() {
    static const Navigation screens{
        open_level_in_editor,
        [](App& app) -> std::shared_ptr<Scene> { return std::make_shared<LevelList>(app); },
        [](App& app, LevelDataRef data, std::shared_ptr<Scene> back) -> std::shared_ptr<Scene> {
            return std::make_shared<Playtest>(app, std::move(data), std::move(back));
        },
    };
    return screens;
}
