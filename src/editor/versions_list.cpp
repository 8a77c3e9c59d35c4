// The editor's list of the level's earlier versions (Ctrl+H): those the
// history keeps of this file, newest first; the one chosen becomes the level
// being edited, and the next save writes it.
#include <algorithm>

#include "editor/level_editor.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

std::string version_line(const LevelVersion& v) {
    const LevelSummary summary = read_level_summary(v.file);
    return "Version " + std::to_string(v.number) + "   \u00B7   " + v.time + "   \u00B7   " +
           std::to_string(summary.objects) + (summary.objects == 1 ? " object" : " objects");
}

}  // namespace

void LevelEditor::open_versions() {
    versions_shown_ = level_versions(app_.res.paths.history, level_->path());
    std::reverse(versions_shown_.begin(), versions_shown_.end());
    std::vector<std::string> lines;
    lines.reserve(versions_shown_.size());
    for (const LevelVersion& v : versions_shown_) lines.push_back(version_line(v));
    versions_.open("Earlier versions of " + level_name_text(level_->document()), std::move(lines),
                   "No earlier version of this level is kept yet");
}

bool LevelEditor::versions_event(const Event& e) {
    const ChoiceList::Outcome out = versions_.handle(e, 'h', app_.res.platform.modifiers().ctrl);
    if (out.chosen && *out.chosen < versions_shown_.size()) load_version(versions_shown_[*out.chosen]);
    return out.taken;
}

void LevelEditor::load_version(const LevelVersion& version) {
    LevelDataRef earlier = load_level(version.file);
    if (earlier->file_state().state != LevelFileState::State::Readable) {
        show_status("Version " + std::to_string(version.number) + " could not be read");
        return;
    }
    commit_stroke();
    EditStep step;
    level_->edit(LevelPart::Whole, [&](LevelData& doc) {
        step.doc_before = std::make_shared<const LevelData>(doc);
        doc.take_content(std::move(*earlier));
        step.doc_after = std::make_shared<const LevelData>(doc);
    });
    // The lookup follows from where the two versions part.
    const bool followed = level_->document().objects() && lookup_.follow(step, true);
    history_.add(std::move(step));
    name_.set_text(level_name_text(level_->document()));
    if (followed) {
        lookup_revision_ = level_->revision_of(LevelPart::Objects);
    } else {
        build_obj_lookup();
    }
    selected_obj_.reset();
    drag_obj_.reset();
    clear_selection();
    // The editor's font has letters and digits only.
    show_status("Version " + std::to_string(version.number) + " loaded  Ctrl S saves it");
}
