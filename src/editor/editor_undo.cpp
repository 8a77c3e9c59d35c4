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
    const EditStep* step = level_->edit(
        LevelPart::Whole, [&](LevelData& doc) { return redo ? history_.redo(doc) : history_.undo(doc); });
    name_.set_text(level_name_text(level_->document()));
    // The lookup follows the step's batches, however long the level; what
    // pointed into the list is let go.
    if (step && level_->document().objects() && lookup_.follow(*step, redo)) {
        lookup_revision_ = level_->revision_of(LevelPart::Objects);
    } else {
        build_obj_lookup();
    }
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
    stroke_.note_added(objects(), index, lookup_.key_at(index));
}

std::optional<LevelEditor::Key> LevelEditor::remove_recorded(Cell cell) {
    std::vector<Key> removed = remove_recorded(std::vector<Cell>{cell});
    if (removed.empty()) return std::nullopt;
    return removed.front();
}

std::vector<LevelEditor::Key> LevelEditor::remove_recorded(const std::vector<Cell>& cells) {
    EditStep::ObjectOp op;
    op.kind = EditStep::ObjectOp::Kind::Remove;
    op.at = lookup_.removal_places(objects(), cells);
    op.before = objects().pick(op.at);
    op.keys = edit_objects([&](ObjectList& list) { return lookup_.remove_places(list, op.at, cells); });
    std::vector<Key> removed = op.keys;
    if (!op.at.empty()) stroke_.ops.push_back(std::move(op));
    return removed;
}

void LevelEditor::change_recorded(Key key, const std::function<void(ObjectList&)>& change) {
    const auto index = lookup_.index_of(key);
    if (!index) {
        edit_objects(change);
        return;
    }
    ObjectList before = objects().pick({*index});
    edit_objects(change);
    if (!before.same_entry_as(0, objects(), *index)) stroke_.note_changed(objects(), *index, std::move(before));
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
