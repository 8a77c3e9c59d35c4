#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/choice_list.hpp"
#include "app/help_overlay.hpp"
#include "app/app.hpp"
#include "app/text_field.hpp"
#include "editor/edit_history.hpp"
#include "editor/editor_layout.hpp"
#include "editor/editor_pictures.hpp"
#include "editor/object_lookup.hpp"
#include "storage/level/level_document.hpp"
#include "storage/history/level_history.hpp"
#include "storage/level/level_ref.hpp"
#include "storage/level/open_level.hpp"

// The grid editor of an open level, shared with the screen that opened it
// and the screens it opens: places and erases objects in the build tab, selects, moves, rotates and
// deletes them in the edit tab, renames the level and writes it. It hands
// itself to the level settings screen and the play-test as their return
// target, so it must be held by a shared_ptr (as App::scene holds it).
class LevelEditor : public Scene, public std::enable_shared_from_this<LevelEditor> {
public:
    LevelEditor(App& app, OpenLevelRef level);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;
    // Still with no button held, nothing being dragged, no status message
    // fading and the name not being typed (its caret blinks).
    bool is_still() const override;
    // Writes the level as Ctrl+S would when the user changed it since this
    // editor last read or wrote the file, so that closing the window loses
    // nothing and overwrites nothing else. When that write fails, the level
    // is kept in a recovered copy named on standard error.
    bool on_quit() override;

    // Shows a status message for two seconds, as a save does.
    void show_status(const std::string& message);

    // The cell lookup agrees with the object list (for checkers and tests).
    bool lookup_consistent() const;
    bool invariants_hold() const override { return lookup_consistent(); }
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "editor";
    std::string_view name() const override { return NAME; }
    std::vector<SceneControl> controls() const override;

    // The level this editor works on, shared with the screens it opens.
    OpenLevel& open_level() const { return *level_; }

    // What the tests read.
    int camera_x() const { return camera_x_; }
    int cell_px() const { return editor_layout::ZOOM_CELL_PX[zoom_]; }
    int pal_scroll() const { return pal_scroll_; }
    bool eraser() const { return eraser_; }
    EditorTab editor_tab() const { return editor_tab_; }
    const std::string& status_message() const { return status_msg_; }
    int status_frames() const { return status_left_; }
    const TextField& name_field() const { return name_; }

private:
    using Key = ObjectLookup::Key;

    const ObjectList& objects();
    // Changes the object list through the open level: change(ObjectList&).
    // The editor's own edits keep the lookup in step as they go.
    template <class Change>
    decltype(auto) edit_objects(Change&& change) {
        struct Seen {
            LevelEditor& editor;
            ~Seen() { editor.lookup_revision_ = editor.level_->revision_of(LevelPart::Objects); }
        } seen{*this};
        return level_->edit(LevelPart::Objects, [&](LevelData& document) -> decltype(auto) {
            return change(document.editable_objects());
        });
    }
    void build_obj_lookup();
    // The lookup is made again when another screen changed the object list.
    void keep_lookup_in_step();

    // Writes the document with the typed name; shows "Saved!", "Save failed"
    // or, when the file was edited outside since this editor read or wrote
    // it, which version of the level keeps that edit.
    bool save();
    // For Escape, Space and the play button: when nothing changed here and
    // the file was edited outside, the document takes the file's content
    // and nothing is written. True when it did.
    bool take_outside_edit();
    void leave_to_level_list();
    void launch_playtest();
    void open_settings();

    void handle_name_event(const Event& e);
    void key_down(const Event& e);
    void wheel(int wheel_y);
    void button_down(const Event& e);
    void left_down(Point p);
    void button_up(const Event& e);
    void motion(const Event& e);

    // Undo and redo (editor_undo.cpp). A stroke gathers the changes of one
    // press to its release; the other steps are added whole.
    bool undo_key(const Event& e);
    void undo_or_redo(bool redo);
    void commit_stroke();
    void record_added(std::size_t index);
    std::optional<Key> remove_recorded(Cell cell);
    // Removes what each of cells holds, as one batch of the stroke.
    std::vector<Key> remove_recorded(const std::vector<Cell>& cells);
    void change_recorded(Key key, const std::function<void(ObjectList&)>& change);
    // Stores the name in the box as the document's, as one step when it
    // changes it.
    void store_typed_name();
    // A Save in the level settings screen is a step, seen when the editor
    // has the input again.
    void note_settings_step();

    // A rectangle's objects selected, moved, deleted, copied, cut and pasted
    // (editor_selection.cpp).
    void clear_selection();
    bool selection_key(const Event& e);
    // A left press on cell in the Edit tab: true when it started a rectangle
    // or a move of the selection.
    bool selection_press(Cell cell);
    void selection_motion(Point p);
    void selection_release();
    void move_selection_to(Cell target);
    void delete_selection();
    void copy_selection();
    void paste_at(Point p);
    void draw_chosen(Surface& screen);

    // Earlier versions of the level, kept in the history (versions_list.cpp).
    void open_versions();
    bool versions_event(const Event& e);
    void load_version(const LevelVersion& version);

    // The view: zoom about a screen x, and the level's two ends (editor_view.cpp).
    bool view_key(const Event& e);
    void zoom_to(int zoom, int pivot_sx);
    void zoom_by(int steps, int pivot_sx);
    void jump_to_end();
    void set_camera(int camera_x);

    void place_or_erase(Point p);
    void edit_select(Point p);
    void edit_drag(Point p);
    // Forgets a selection or drag of an object no longer in the list.
    void forget(Key removed);
    std::optional<Cell> cell_under(Point p) const;

    Rect pal_item_rect(int i) const { return editor_layout::pal_item_rect(i, pal_scroll_); }
    Point world_to_screen(Point w) const { return editor_layout::world_to_screen(w, camera_x_, cell_px()); }
    Point screen_to_world(Point s) const { return editor_layout::screen_to_world(s, camera_x_, cell_px()); }
    Rect scrollbar_thumb_rect() const { return editor_layout::scrollbar_thumb_rect(camera_x_); }

    // Drawing, layer by layer (editor_draw.cpp).
    void draw_grid(Surface& screen) const;
    void draw_objects(Surface& screen);
    void draw_selection(Surface& screen);
    void draw_preview(Surface& screen, Point pointer);
    void draw_tab_column(Surface& screen);
    void draw_scrollbar(Surface& screen) const;
    void draw_bottom_panel(Surface& screen, Point pointer);
    void draw_top_bar(Surface& screen, Point pointer);
    void draw_status(Surface& screen);
    void text_sys(Surface& screen, const std::string& text, int size, Color colour, int cx, int cy,
                  Anchor anchor = Anchor::Center);
    void text_font(Surface& screen, const std::string& text, int size, Color colour, int cx, int cy,
                   Anchor anchor = Anchor::Center);

    App& app_;
    OpenLevelRef level_;
    ObjectLookup lookup_;
    // The object list's revision the lookup was built or kept in step for.
    std::uint64_t lookup_revision_ = 0;

    int camera_x_ = 0;
    int zoom_ = 0;  // index into ZOOM_CELL_PX
    // Each zoom remembers the view it left, so that zooming back at the same
    // place, with the view untouched meanwhile, returns to it exactly even
    // where the camera had to stop at the course's start.
    struct ZoomReturn {
        int zoom = 0;
        int camera_x = 0;
        int pivot_sx = 0;
        int camera_after = 0;
        int zoom_after = 0;
    };
    std::vector<ZoomReturn> zoom_returns_;
    bool dragging_cam_ = false;
    Point drag_start_{};
    int cam_start_x_ = 0;
    bool dragging_scroll_ = false;
    Point scroll_drag_start_{};
    int scroll_cam_start_ = 0;

    EditorTab editor_tab_ = EditorTab::Build;
    EditTool edit_tool_ = EditTool::Move;
    std::string selected_id_;
    std::optional<Key> selected_obj_;
    std::optional<Key> drag_obj_;
    Point drag_offset_{};
    int pal_scroll_ = 0;
    bool eraser_ = false;

    std::string status_msg_;
    int status_left_ = 0;
    // Whether the last save wrote over an edit made outside.
    bool wrote_over_outside_ = false;
    // An Escape whose save failed keeps the editor open; another Escape while
    // that message shows leaves without writing.
    bool leave_unsaved_ = false;
    // Likewise a close whose save failed and left no copy keeps the program
    // running; another close while that message shows ends it.
    bool quit_unsaved_ = false;

    TextField name_;  // edit_name, editing_name and the caret's cursor_t

    EditorPictures pics_;
    std::vector<std::size_t> visible_;  // reused by every frame
    HelpOverlay help_{"editor"};  // F1
    ChoiceList versions_;         // Ctrl+H
    EditHistory history_;
    EditStep stroke_;
    bool settings_open_ = false;
    nlohmann::ordered_json settings_before_;
    std::vector<LevelVersion> versions_shown_;  // newest first, as listed
    std::vector<Key> chosen_;    // the objects a rectangle selected
    Cell chosen_corner_{};       // its top-left cell, where a copy counts from
    bool marking_ = false;       // a rectangle being drawn, from one cell to another
    Cell mark_from_{};
    Cell mark_to_{};
    bool moving_group_ = false;  // the selection follows the pointer from the cell grabbed
    Cell group_grab_{};
};
