#include "editor/open_level.hpp"

#include "editor/level_editor.hpp"
#include "storage/level_file.hpp"

std::shared_ptr<LevelEditor> open_level_in_editor(App& app, const std::filesystem::path& path, LevelDataRef data,
                                            LevelFileWrite write) {
    const bool saved = write == LevelFileWrite::Now ? save_level(path, *data, app.res.paths.history) : write == LevelFileWrite::Done;
    auto editor = std::make_shared<LevelEditor>(app, path, std::move(data));
    if (!saved) editor->show_status("Save failed");
    return editor;
}
