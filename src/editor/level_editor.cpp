#include "editor/level_editor.hpp"

#include <algorithm>
#include <cstdio>

#include "content/catalogue.hpp"
#include "app/navigation.hpp"
#include "app/widgets.hpp"
#include "editor/analysis_worker.hpp"
#include "editor/level_settings.hpp"
#include "storage/level/level_document.hpp"
#include "storage/settings/settings.hpp"

using namespace editor_layout;

namespace {

// Two seconds of frames.
constexpr int STATUS_FRAMES = 2 * FPS;

}  // namespace

LevelEditor::LevelEditor(App& app, OpenLevelRef level)
    : app_(app),
      level_(level ? std::move(level) : OpenLevel::without_file(nullptr)),
      selected_id_(PALETTE.empty() ? std::string() : std::string(PALETTE.front().id)),
      name_(level_name_text(level_->document())),
      pics_(app),
      analysis_shown_(editor_analysis_shown(read_settings(app.res.paths.settings_file()))) {
    build_obj_lookup();
}

const ObjectList& LevelEditor::objects() {
    // A document without an object list (or with something else under
    // "objects") gets an empty one to edit; the lookup follows at the next
    // event, as after any other screen's edit.
    if (!level_->document().objects()) level_->edit(LevelPart::Objects, [](LevelData& d) { d.editable_objects(); });
    return *level_->document().objects();
}

void LevelEditor::build_obj_lookup() {
    lookup_.build(objects());
    lookup_revision_ = level_->revision_of(LevelPart::Objects);
}

void LevelEditor::keep_lookup_in_step() {
    if (level_->revision_of(LevelPart::Objects) == lookup_revision_) return;
    build_obj_lookup();
    selected_obj_.reset();
    drag_obj_.reset();
    clear_selection();
}

bool LevelEditor::lookup_consistent() const {
    const ObjectList* list = level_->document().objects();
    return list && lookup_.consistent(*list);
}

void LevelEditor::show_status(const std::string& message) {
    status_msg_ = message;
    status_left_ = STATUS_FRAMES;
    leave_unsaved_ = false;
    quit_unsaved_ = false;
}

bool LevelEditor::take_outside_edit() {
    // A name typed and not yet stored is a change as well.
    if (name_.text() != level_name_text(level_->document()) || level_->changed_since_file() ||
        !level_->file_changed_outside())
        return false;
    if (!level_->take_file_content()) return false;
    // The steps told of the document as it was; they mean nothing to this one.
    history_.clear();
    stroke_ = {};
    name_.set_text(level_name_text(level_->document()));
    build_obj_lookup();
    selected_obj_.reset();
    drag_obj_.reset();
    clear_selection();
    return true;
}

bool LevelEditor::save() {
    store_typed_name();
    // An outside edit in the file: the save wins, and the edit is kept as
    // the newest version of the level, which the message names.
    const OpenLevel::Saved saved = level_->save();
    const WriteResult& written = saved.written;
    wrote_over_outside_ = saved.over_outside_edit;
    const int kept = saved.outside_edit_version;
    // The editor's font has letters and digits only: two spaces part the clauses.
    if (!written) {
        show_status("Save failed");
    } else if (kept > 0) {
        show_status("Saved  the outside edit is version " + std::to_string(kept));
    } else if (wrote_over_outside_) {
        show_status("Saved  the outside edit could not be kept");
    } else {
        show_status("Saved!");
    }
    return written.ok();
}

bool LevelEditor::on_quit() {
    // A name typed and not yet stored is a change as well.
    if (name_.text() != level_name_text(level_->document())) store_typed_name();
    // Only a document the user changed since it was last read or written is
    // written: a level edited meanwhile by hand, by a tool or by another
    // instance of the program keeps those edits when nothing changed here.
    if (!level_->changed_since_file()) return true;
    // The window is closing and the program ends: an edit that cannot be
    // saved is kept in a copy, and where it went is said on standard error.
    std::filesystem::path fallback = app_.res.paths.settings_file().parent_path();
    if (fallback.empty()) fallback = ".";
    const OpenLevel::SavedOrRecovered kept = level_->save_or_recover(fallback);
    if (kept.saved) return true;
    const std::filesystem::path& path = level_->path();
    if (kept.recovered) {
        std::fprintf(stderr, "zandrilo: %s could not be saved; the level as you left it is in %s\n",
                     path.c_str(), kept.recovered.path.c_str());
        return true;
    }
    std::fprintf(stderr, "zandrilo: %s could not be saved, and no copy of it could be written\n", path.c_str());
    // With no copy anywhere the edit would be gone with the window: it stays
    // open and says so, unless the user closes it again while it does.
    if (quit_unsaved_ && status_left_ > 0) return true;
    // The editor's font has letters and digits only: two spaces part the clauses.
    show_status("Not saved  no copy kept  close again to quit");
    quit_unsaved_ = true;
    return false;
}

void LevelEditor::leave_to_level_list() { app_.scene = app_.screens->level_list(app_); }

void LevelEditor::launch_playtest() {
    // A failed write shows when the editor comes back; the run plays the
    // document in memory all the same. With nothing changed here, it plays
    // what the file holds, also after an edit outside.
    if (!take_outside_edit()) save();
    app_.scene = app_.screens->playtest(app_, level_, shared_from_this());
}

void LevelEditor::open_settings() {
    // A save there writes the whole document, this editor's changes included.
    commit_stroke();
    settings_before_ = member_value(level_->document(), "settings");
    settings_open_ = true;
    app_.scene = std::make_shared<LevelSettings>(app_, level_, shared_from_this());
}

void LevelEditor::update() {
    if (status_left_ > 0) --status_left_;
    if (status_left_ == 0) leave_unsaved_ = quit_unsaved_ = false;
    name_.tick();
    keep_analysis_in_step();
}

bool LevelEditor::is_still() const {
    // A held button pans, drags or paints as the pointer moves, and the
    // pointer's moves reach the editor as events; the rest counts frames.
    const MouseButtons held = app_.res.platform.buttons();
    return !held.left && !held.middle && !held.right && !dragging_cam_ && !dragging_scroll_ && !drag_obj_ &&
           status_left_ == 0 && !name_.editing() && !analysis_drawn_changed();
}

void LevelEditor::handle_event(const Event& e) {
    keep_lookup_in_step();
    note_settings_step();
    if (name_.editing()) {
        handle_name_event(e);
        return;
    }
    if (versions_event(e) || help_.handle(e)) return;
    switch (e.type) {
    case EventType::KeyDown: key_down(e); break;
    case EventType::MouseWheel: wheel(e.wheel_y); break;
    case EventType::MouseDown: button_down(e); break;
    case EventType::MouseUp: button_up(e); break;
    case EventType::MouseMotion: motion(e); break;
    default: break;
    }
}

void LevelEditor::handle_name_event(const Event& e) {
    if (e.type == EventType::KeyDown) {
        if (name_.key_down(e) == TextField::KeyResult::Ended) {
            name_.set_editing(false);
            store_typed_name();
            // A committed name is written without a message; a failed write
            // is never silent.
            if (!level_->save().written) show_status("Save failed");
        }
    } else if (e.type == EventType::MouseDown && e.button == 1 && !name_rect().collidepoint(e.x, e.y)) {
        // The typed name waits in the box for the next save.
        name_.set_editing(false);
    }
}

void LevelEditor::key_down(const Event& e) {
    if (view_key(e)) return;
    if (e.key == 'h' && app_.res.platform.modifiers().ctrl) {
        open_versions();
        return;
    }
    if (undo_key(e) || selection_key(e)) return;
    if (e.key == keys::ESCAPE) {
        if (leave_unsaved_ && status_left_ > 0) {
            leave_to_level_list();
            return;
        }
        // Nothing changed here: the file, edited outside or not, stays as it is.
        if (take_outside_edit()) {
            leave_to_level_list();
        } else if (save()) {
            // The message about the outside edit shows until the next
            // Escape leaves.
            if (!wrote_over_outside_) leave_to_level_list();
        } else {
            leave_unsaved_ = true;
        }
    } else if (e.key == 's') {
        if (app_.res.platform.modifiers().ctrl) save();
    } else if (e.key == 'e') {
        eraser_ = !eraser_;
    } else if (e.key == keys::SPACE) {
        launch_playtest();
    } else if (e.key == 'r' && !app_.res.platform.modifiers().ctrl) {
        toggle_analysis();
    } else if (e.key == 't' && !app_.res.platform.modifiers().ctrl) {
        test_from_view();
    }
}

void LevelEditor::wheel(int wheel_y) {
    const Point p = app_.res.platform.pointer();
    if (app_.res.platform.modifiers().ctrl) {
        // Toward the user shows more of the level; the pointer's column stays.
        zoom_by(wheel_y < 0 ? 1 : wheel_y > 0 ? -1 : 0, p.x);
        return;
    }
    if (editor_tab_ == EditorTab::Build && pal_panel_rect().collidepoint(p)) {
        pal_scroll_ = wheel_scrolled(pal_scroll_, wheel_y, 20, MAX_PAL_SCROLL);
    } else {
        camera_x_ = wheel_camera(camera_x_, wheel_y);
    }
}

void LevelEditor::button_down(const Event& e) {
    // A press starts a stroke: whatever it changes until its release is one step.
    commit_stroke();
    const Point p{e.x, e.y};
    if (e.button == 1) {
        left_down(p);
    } else if (e.button == 2) {
        dragging_cam_ = true;
        drag_start_ = p;
        cam_start_x_ = camera_x_;
    } else if (e.button == 3 && editor_tab_ == EditorTab::Build) {
        eraser_ = true;
        place_or_erase(p);
    }
}

void LevelEditor::left_down(Point p) {
    if (build_tab_rect().collidepoint(p) || edit_tab_rect().collidepoint(p)) {
        editor_tab_ = build_tab_rect().collidepoint(p) ? EditorTab::Build : EditorTab::Edit;
        eraser_ = false;
        selected_obj_.reset();
        clear_selection();
        return;
    }
    if (editor_tab_ == EditorTab::Edit) {
        for (EditTool tool : {EditTool::Move, EditTool::Rotate, EditTool::Delete}) {
            if (tool_button_rect(tool).collidepoint(p)) {
                edit_tool_ = tool;
                clear_selection();
                return;
            }
        }
    }
    if (play_btn_rect().collidepoint(p)) {
        launch_playtest();
    } else if (settings_btn_rect().collidepoint(p)) {
        open_settings();
    } else if (name_rect().collidepoint(p)) {
        name_.set_editing(true);
    } else if (scrollbar_rect().collidepoint(p)) {
        // The camera waits for the pointer to move.
        dragging_scroll_ = true;
        scroll_drag_start_ = p;
        scroll_cam_start_ = camera_x_;
    } else if (editor_tab_ == EditorTab::Build) {
        if (pal_panel_rect().collidepoint(p)) {
            for (int i = 0; i < static_cast<int>(PALETTE.size()); ++i) {
                if (!pal_item_rect(i).collidepoint(p)) continue;
                selected_id_ = std::string(PALETTE[static_cast<std::size_t>(i)].id);
                eraser_ = false;
            }
        } else {
            place_or_erase(p);
        }
    } else {
        edit_select(p);
    }
}

void LevelEditor::button_up(const Event& e) {
    if (e.button == 2) {
        dragging_cam_ = false;
    } else if (e.button == 1) {
        dragging_scroll_ = false;
        if (editor_tab_ == EditorTab::Edit) drag_obj_.reset();
        selection_release();
    } else if (e.button == 3) {
        eraser_ = false;
    }
    commit_stroke();
}

void LevelEditor::motion(const Event& e) {
    const Point p{e.x, e.y};
    if (dragging_cam_) {
        // A screen pixel is CELL / cell_px world pixels when zoomed out.
        const long long dx = (static_cast<long long>(p.x) - drag_start_.x) * (CELL / cell_px());
        camera_x_ = pan_camera(cam_start_x_, static_cast<int>(std::clamp<long long>(dx, -MAX_CAMERA_X,
                                                                                    MAX_CAMERA_X)));
    } else if (dragging_scroll_) {
        const long long dx = static_cast<long long>(p.x) - scroll_drag_start_.x;
        set_camera(scroll_drag_camera(scroll_cam_start_, static_cast<int>(std::clamp<long long>(dx, -WIDTH * 100LL,
                                                                                                  WIDTH * 100LL))));
    } else if (editor_tab_ == EditorTab::Build) {
        // Only the cells under reported positions: nothing is filled in
        // between two positions of a fast movement.
        if (e.held_left) place_or_erase(p);
        if (e.held_right) place_or_erase(p);
    } else if ((marking_ || moving_group_) && e.held_left) {
        selection_motion(p);
    } else if (drag_obj_ && e.held_left) {
        edit_drag(p);
    }
}

std::optional<Cell> LevelEditor::cell_under(Point p) const {
    if (!canvas_rect().collidepoint(p)) return std::nullopt;
    const Point w = screen_to_world(p);
    const Cell cell = world_to_grid(w.x, w.y);
    // Zoomed out, the canvas reaches below the floor's row; a click there
    // touches nothing, as no click reaches those rows at full size.
    if (cell.gy > FLOOR_GY) return std::nullopt;
    return cell;
}

void LevelEditor::place_or_erase(Point p) {
    const auto cell = cell_under(p);
    if (!cell) return;
    if (eraser_) {
        // Erasing an empty cell is no edit.
        if (!lookup_.has(*cell)) return;
        if (auto removed = remove_recorded(*cell)) forget(*removed);
    } else if (!lookup_.has(*cell)) {
        // An occupied cell keeps its object: nothing is replaced.
        edit_objects([&](ObjectList& list) { lookup_.append(list, selected_id_, *cell); });
        record_added(objects().size() - 1);
    }
}

void LevelEditor::forget(Key removed) {
    chosen_.erase(std::remove(chosen_.begin(), chosen_.end(), removed), chosen_.end());
    if (selected_obj_ == removed) selected_obj_.reset();
    if (drag_obj_ == removed) drag_obj_.reset();
}

void LevelEditor::edit_select(Point p) {
    const auto cell = cell_under(p);
    if (!cell) return;
    if (selection_press(*cell)) return;
    const auto held = lookup_.at(*cell);
    if (!held) {
        selected_obj_.reset();
        drag_obj_.reset();
        return;
    }
    switch (edit_tool_) {
    case EditTool::Delete:
        if (auto removed = remove_recorded(*cell)) forget(*removed);
        selected_obj_.reset();
        drag_obj_.reset();
        break;
    case EditTool::Rotate:
        change_recorded(*held, [&](ObjectList& list) { lookup_.rotate(list, *held); });
        selected_obj_ = held;
        drag_obj_.reset();
        break;
    case EditTool::Move: {
        selected_obj_ = held;
        drag_obj_ = held;
        const Point corner = world_to_screen({cell->gx * CELL, cell->gy * CELL});
        drag_offset_ = {p.x - corner.x, p.y - corner.y};
        break;
    }
    }
}

void LevelEditor::edit_drag(Point p) {
    if (!drag_obj_) return;
    const auto index = lookup_.index_of(*drag_obj_);
    if (!index) return;
    const auto own = object_cell(objects(), *index);
    if (!own) return;
    // Where the grabbed cell's corner would be now, then the cell nearest to
    // it: the object jumps cell by cell rather than following the pointer.
    // Far-off positions are held within the cells a level file can hold.
    static constexpr long long LIMIT = static_cast<long long>(MAX_GRID_COORD) * CELL;
    auto world = [](long long v) { return static_cast<int>(std::clamp(v, -LIMIT, LIMIT)); };
    const Point corner = screen_to_world({p.x - drag_offset_.x, p.y - drag_offset_.y});
    const Cell target = world_to_grid(world(corner.x + CELL / 2LL), world(corner.y + CELL / 2LL));
    if (target == *own || lookup_.has(target)) return;
    change_recorded(*drag_obj_, [&](ObjectList& list) { lookup_.move(list, *drag_obj_, target); });
}

std::vector<SceneControl> LevelEditor::controls() const {
    using namespace editor_layout;
    // The canvas twice: most of the editing happens there.
    return {{canvas_rect(), 2},
            {canvas_rect(), 2},
            {pal_panel_rect(), 2},
            {build_tab_rect(), 2},
            {edit_tab_rect(), 2},
            {tool_button_rect(EditTool::Move), 2},
            {tool_button_rect(EditTool::Rotate), 2},
            {tool_button_rect(EditTool::Delete), 2},
            {name_rect(), 2},
            {settings_btn_rect(), 2},
            {play_btn_rect(), 2},
            {scrollbar_rect(), 2}};
}
