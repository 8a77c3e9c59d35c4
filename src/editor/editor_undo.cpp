// Undo and redo in the editor: every change it makes to the level is told to
// the edit history, a stroke (a press, the moves while held, the release) as
// one step however many cells it touched.
#include "editor/level_editor.hpp"

bool LevelEditor::undo_key(const Event& e) {
    const Modifiers mods = app_.res.platform.modifiers();
    if (!mods.ctrl) return false;
    if (e.key == 'z') {
        undo_or_redo(mods.shift);
    } else if (e.key == 'y') {
        undo_or_redo(true);
    } else {
        return false;
    }
    return true;
}

void LevelEditor::undo_or_redo(bool redo) {
    commit_stroke();
    if (!(redo ? history_.can_redo() : history_.can_undo())) return;
    // Through the open level, so that every screen sharing it sees the change.
    level_->edit(LevelPart::Whole, [&](LevelData& doc) { return redo ? history_.redo(doc) : history_.undo(doc); });
    // The lookup and whatever pointed into the list are made afresh.
    name_.set_text(level_name_text(level_->document()));
    build_obj_lookup();
    selected_obj_.reset();
    drag_obj_.reset();
    clear_selection();
}

void LevelEditor::commit_stroke() {
    if (stroke_.empty()) return;
    history_.add(std::move(stroke_));
    stroke_ = {};
}

void LevelEditor::record_added(std::size_t index) {
    stroke_.ops.push_back({EditStep::ObjectOp::Kind::Add, index, {}, objects().entry(index)});
}

std::optional<LevelEditor::Key> LevelEditor::remove_recorded(Cell cell) {
    const auto key = lookup_.at(cell);
    const auto held = key ? lookup_.index_of(*key) : std::nullopt;
    if (!held) return edit_objects([&](ObjectList& list) { return lookup_.remove_at(list, cell); });
    // The lookup removes the first entry equal to the one it holds there.
    std::size_t index = *held;
    for (std::size_t i = 0; i < *held; ++i) {
        if (objects().same_entry(i, *held)) {
            index = i;
            break;
        }
    }
    auto before = objects().entry(index);
    const auto removed = edit_objects([&](ObjectList& list) { return lookup_.remove_at(list, cell); });
    if (removed) stroke_.ops.push_back({EditStep::ObjectOp::Kind::Remove, index, std::move(before), {}});
    return removed;
}

void LevelEditor::change_recorded(Key key, const std::function<void(ObjectList&)>& change) {
    const auto index = lookup_.index_of(key);
    if (!index) {
        edit_objects(change);
        return;
    }
    auto before = objects().entry(*index);
    edit_objects(change);
    auto after = objects().entry(*index);
    if (before != after)
        stroke_.ops.push_back({EditStep::ObjectOp::Kind::Change, *index, std::move(before), std::move(after)});
}

void LevelEditor::store_typed_name() {
    nlohmann::ordered_json before = member_value(level_->document(), "name");
    level_->set_name(name_.text());
    nlohmann::ordered_json after = member_value(level_->document(), "name");
    if (before == after) return;
    commit_stroke();
    EditStep step;
    step.members.push_back({"name", std::move(before), std::move(after)});
    history_.add(std::move(step));
}

void LevelEditor::note_settings_step() {
    if (!settings_open_ || app_.scene.get() != this) return;
    settings_open_ = false;
    nlohmann::ordered_json after = member_value(level_->document(), "settings");
    if (after == settings_before_) return;
    EditStep step;
    step.members.push_back({"settings", std::move(settings_before_), std::move(after)});
    history_.add(std::move(step));
}
