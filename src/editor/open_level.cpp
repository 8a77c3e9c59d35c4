#include "editor/open_level.hpp"

#include "editor/level_editor.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"

std::shared_ptr<LevelEditor> open_level_in_editor(App& app, const std::filesystem::path& path, LevelDataRef data,
                                            LevelFileWrite write) {
    const bool saved = write == LevelFileWrite::Now ? save_level(path, *data, app.res.paths.history).ok() : write == LevelFileWrite::Done;
    // The editor works on the document as it stands even when it could not
    // be written: a close writes it only once it changes again.
    if (!saved) data->treat_as_unchanged();
    auto editor = std::make_shared<LevelEditor>(app, path, std::move(data));
    if (!saved) editor->show_status("Save failed");
    return editor;
}
