#include "menus/level_options.hpp"

#include <cstdio>
#include <system_error>
#include <utility>

#include "app/navigation.hpp"
#include "content/world.hpp"
#include "media/color.hpp"
#include "media/pictures.hpp"
#include "menus/main_menu.hpp"
#include "menus/menu_colors.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/history/level_history.hpp"
#include "text/bitmap_font.hpp"

LevelOptions::LevelOptions(App& app, std::shared_ptr<LevelEntry> entry)
    : app_(app), entry_(std::move(entry)), name_(entry_->name()), file_name_(name_.text()) {
    const auto menu = app.res.paths.sprites / "menu";
    bg_ = MenuBackdrop(menu_background(app.res), 160);
    btn_editor_ = HoverImage(load_img(menu / "make.png", Size{BTN_SIZE, BTN_SIZE}), 1.06);
    btn_delete_ = HoverImage(load_img(menu / "delete.png", Size{BTN_SIZE, BTN_SIZE}), 1.06);
}

Rect LevelOptions::panel_rect() { return Rect{0, 0, 600, 400}.placed(Anchor::Center, WIDTH / 2, HEIGHT / 2); }

Rect LevelOptions::name_box_rect() {
    const Rect p = panel_rect();
    return Rect{p.x + 30, p.y + 80, p.w - 60, 52};
}

Rect LevelOptions::editor_btn_rect() {
    const Rect p = panel_rect();
    return Rect{0, 0, BTN_SIZE, BTN_SIZE}.placed(Anchor::Center, p.centerx() - 90, p.y + 280);
}

Rect LevelOptions::delete_btn_rect() {
    const Rect p = panel_rect();
    return Rect{0, 0, BTN_SIZE, BTN_SIZE}.placed(Anchor::Center, p.centerx() + 90, p.y + 280);
}

void LevelOptions::handle_event(const Event& e) {
    // While the name is typed, F1 is a key like any other.
    if (!name_.editing() && help_.handle(e)) return;
    if (e.type == EventType::KeyDown)
        key_down(e);
    else if (e.type == EventType::MouseDown && e.button == 1)
        click(Point{e.x, e.y});
}

void LevelOptions::key_down(const Event& e) {
    if (name_.editing()) {
        if (name_.key_down(e) == TextField::KeyResult::Ended) {
            if (!up_to_date_with_file()) return;
            store_name();
            // A failed write keeps the typed name in the box and the
            // document, and says so under the box.
            save_failed_ = !entry_->level()->save().written;
            if (!save_failed_) file_name_ = name_.text();
        }
        return;
    }
    if (e.key == keys::ESCAPE) app_.scene = std::make_shared<LevelList>(app_);
}

void LevelOptions::click(Point p) {
    if (!panel_rect().collidepoint(p)) {
        app_.scene = std::make_shared<LevelList>(app_);
    } else if (name_box_rect().collidepoint(p)) {
        name_.set_editing(true);
        confirm_delete_ = false;
    } else if (editor_btn_rect().collidepoint(p)) {
        go_editor();
    } else if (delete_btn_rect().collidepoint(p)) {
        if (confirm_delete_)
            delete_level();
        else
            confirm_delete_ = true;
    } else {
        // The typed text stays in the box but reaches the document only at a save point.
        confirm_delete_ = false;
        name_.set_editing(false);
    }
}

bool LevelOptions::up_to_date_with_file() {
    // The document is the one the list read, maybe long ago; writing it over
    // a file changed since would undo that change, and over a file deleted
    // since would bring the level back as it was.
    if (!file_stamp(entry_->path)) {
        level_gone_ = true;
        return false;
    }
    if (!entry_->changed_outside()) return true;
    entry_->reload();
    // A name typed here is still the user's wish; an untouched box takes the
    // name the file holds now.
    if (name_.text() == file_name_) name_.set_text(entry_->name());
    file_name_ = entry_->name();
    return true;
}

void LevelOptions::store_name() { entry_->level()->set_name(name_.text()); }

void LevelOptions::go_editor() {
    if (!up_to_date_with_file()) return;
    store_name();
    app_.scene = app_.screens->editor(app_, entry_->level(), LevelFileWrite::Now);
}

void LevelOptions::delete_level() {
    confirm_delete_ = false;
    // Only a file goes: a folder that happens to be named like a level stays,
    // as does anything that cannot be removed; the new list shows it again.
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(entry_->path, ec))) {
        // A level goes only once its last state is in the history, to be
        // restored from there; else it stays, and the screen says why.
        delete_problem_ = delete_level_keeping_history(app_.res.paths.history, entry_->path);
        if (!delete_problem_.empty()) {
            std::fprintf(stderr, "zandrilo: %s was not deleted: %s\n", entry_->path.c_str(), delete_problem_.c_str());
            return;
        }
    }
    app_.scene = std::make_shared<LevelList>(app_);
}

void LevelOptions::update() { name_.tick(); }

void LevelOptions::draw(Surface& screen) {
    BitmapFont& font = app_.res.font;
    const Point mouse = app_.res.platform.pointer();
    bg_.draw(screen);

    const Rect panel = panel_rect();
    draw_panel(screen, panel, DIALOG_FILL, ACCENT, 2, 18);
    font.draw_text(screen, "Level Options", 32, WHITE, panel.centerx(), panel.y + 36);

    const Rect box = name_box_rect();
    const bool editing = name_.editing();
    draw_panel(screen, box, editing ? NAME_FIELD_EDITING_FILL : NAME_FIELD_FILL, editing ? ACCENT : FIELD_OUTLINE, 2, 8);
    const std::string shown = name_.shown();
    font.draw_text(screen, shown.empty() ? std::string(UNNAMED_LEVEL_NAME) : shown, 24, name_.text().empty() ? DIM : WHITE, box.x + 12,
                   box.centery(), Anchor::MidLeft);
    font.draw_text(screen, "Level name (click to edit)", 13, DIM, box.x, box.y - 18, Anchor::MidLeft);
    if (level_gone_) {
        font.draw_text(screen, "This level is no longer there", 14, RED, box.x, box.bottom() + 18, Anchor::MidLeft);
    } else if (save_failed_) {
        font.draw_text(screen, "Save failed", 14, RED, box.x, box.bottom() + 18, Anchor::MidLeft);
    }
    // Between the name box and the buttons, under any line about the name.
    if (!delete_problem_.empty()) {
        draw_text_sys(app_.res.system_font, screen, "Not deleted", 13, RED,
                      panel.centerx(), box.bottom() + 42);
        draw_text_sys(app_.res.system_font, screen, delete_problem_, 11, RED, panel.centerx(), box.bottom() + 62);
    }

    const Rect edit = editor_btn_rect();
    btn_editor_.draw(screen, edit, edit.collidepoint(mouse));
    font.draw_text(screen, "Edit", 16, ACCENT, edit.centerx(), edit.bottom() + 14);

    const Rect del = delete_btn_rect();
    btn_delete_.draw(screen, del, del.collidepoint(mouse));
    if (confirm_delete_) {
        font.draw_text(screen, "Click again to confirm!", 14, RED, del.centerx(), del.bottom() + 14);
        draw_text_sys(app_.res.system_font, screen, "It can be restored: Ctrl+H on the level list", 11, DIM,
                      del.centerx(), del.bottom() + 32);
    } else
        font.draw_text(screen, "Delete", 16, DIM, del.centerx(), del.bottom() + 14);

    font.draw_text(screen, "Click outside to cancel", 14, DIM, panel.centerx(), panel.bottom() + 20);
    help_.draw(screen, app_.res.system_font);
}

std::vector<SceneControl> LevelOptions::controls() const {
    return {{name_box_rect(), 3}, {editor_btn_rect(), 3}, {delete_btn_rect(), 3}, {panel_rect(), 3}};
}
