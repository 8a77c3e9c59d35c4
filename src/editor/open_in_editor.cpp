#include "editor/open_in_editor.hpp"

#include "editor/level_editor.hpp"

std::shared_ptr<LevelEditor> open_level_in_editor(App& app, OpenLevelRef level, LevelFileWrite write) {
    const bool saved = write == LevelFileWrite::Now ? level->save().written.ok() : write == LevelFileWrite::Done;
    // The editor works on the document as it stands even when it could not
    // be written: a close writes it only once it changes again.
    if (!saved) level->treat_as_unchanged();
    auto editor = std::make_shared<LevelEditor>(app, std::move(level));
    if (!saved) editor->show_status("Save failed");
    return editor;
}
