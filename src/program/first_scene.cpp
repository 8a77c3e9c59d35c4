#include "program/first_scene.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "editor/open_in_editor.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"
#include "playtest/playtest.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/open_level.hpp"

std::shared_ptr<Scene> make_first_scene(App& app) { return std::make_shared<MainMenu>(app); }

namespace {

// Whether the file at path is a new one to make: nothing has its name (not
// even a link to nothing), and its folder is there and takes new files, as a
// save decides it (for the superuser too, a folder read-only by its mode
// takes none).
bool is_new_file(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) return false;
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

std::shared_ptr<Scene> open_level_file(App& app, const LevelToOpen& level) {
    LevelDataRef data = level.document ? level.document : load_level(level.path);
    auto open = std::make_shared<OpenLevel>(level.path, data, app.res.paths.history);
    if (!level.playtest && data->file_state().state == LevelFileState::State::Missing && is_new_file(level.path)) {
        // A new level, as the level list's "+" makes one, named after its
        // file; the file is made by the first save, so that a look and an
        // Escape leave nothing behind.
        open->set_name(level.path.stem().string());
        open->treat_as_unchanged();
        return app.screens->editor(app, open, LevelFileWrite::Done);
    }
    if (data->file_state().state != LevelFileState::State::Readable) {
        const std::string why = level.path.string() + ": " + data->file_state().problem;
        std::fprintf(stderr, "zandrilo: %s\n", why.c_str());
        return std::make_shared<MainMenu>(app, why);
    }
    // Just read, so nothing to write: the first save or the close writes
    // it, and only if it changed.
    std::shared_ptr<Scene> editor = app.screens->editor(app, open, LevelFileWrite::Done);
    if (!level.playtest) return editor;
    auto playtest = std::make_shared<Playtest>(app, open, editor);
    if (level.start) playtest->start_from(*level.start);
    return playtest;
}

const Navigation& program_screens() {
    static const Navigation screens{
        open_level_in_editor,
        [](App& app) -> std::shared_ptr<Scene> { return std::make_shared<LevelList>(app); },
        [](App& app, OpenLevelRef level, std::shared_ptr<Scene> back) -> std::shared_ptr<Scene> {
            return std::make_shared<Playtest>(app, std::move(level), std::move(back));
        },
        [](App& app, OpenLevelRef level, std::shared_ptr<Scene> back,
           const PlaytestSim& start) -> std::shared_ptr<Scene> {
            auto playtest = std::make_shared<Playtest>(app, std::move(level), std::move(back));
            playtest->start_from(start);
            playtest->wait_for_press();
            return playtest;
        },
    };
    return screens;
}
