// The level editor's frame: every layer in a fixed order, later layers over
// earlier ones, so that objects, previews and overhanging sprites never show
// over the bars and panels around the canvas.
#include <algorithm>

#include "app/widgets.hpp"
#include "content/catalogue.hpp"
#include "content/sprites.hpp"
#include "editor/editor_colors.hpp"
#include "editor/level_editor.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "storage/level/level_document.hpp"
#include "text/bitmap_font.hpp"

using namespace editor_layout;

namespace {

constexpr int PREVIEW_ALPHA = 120;
// The Move, Rotate and Delete buttons: choices with a rim of their own.
constexpr ButtonLook TOOL_BUTTON{BUTTON_FILL, BUTTON_HOVER_FILL, BUTTON_ACTIVE_FILL, EDITOR_TOOL_OUTLINE,
                                 EDITOR_TOOL_OUTLINE, ACCENT, 2, 10};

constexpr const char* KEY_HELP = "Ctrl+S  ·  E eraser  ·  Mid-drag pan  ·  Space playtest  ·  ESC exit";

const char* tool_label(EditTool t) {
    switch (t) {
    case EditTool::Move: return "Move";
    case EditTool::Rotate: return "Rotate";
    case EditTool::Delete: return "Delete";
    }
    return "";
}

const char* tool_hint(EditTool t) {
    switch (t) {
    case EditTool::Move: return "Drag to move";
    case EditTool::Rotate: return "Click to rotate 90°";
    case EditTool::Delete: return "Click to delete";
    }
    return "";
}

}  // namespace

void LevelEditor::text_sys(Surface& screen, const std::string& text, int size, Color colour, int cx, int cy,
                           Anchor anchor) {
    blit_anchored(screen, pics_.sys_text(app_.res.system_font, text, size, colour), cx, cy, anchor);
}

void LevelEditor::text_font(Surface& screen, const std::string& text, int size, Color colour, int cx, int cy,
                            Anchor anchor) {
    blit_anchored(screen, pics_.font_text(app_.res.font, text, size, colour), cx, cy, anchor);
}

void LevelEditor::draw(Surface& screen) {
    keep_lookup_in_step();
    const Point pointer = app_.res.platform.pointer();
    pics_.draw_background(screen, canvas_rect());
    draw_grid(screen);
    pics_.draw_floor(screen, FLOOR_SCREEN_Y, camera_x_, zoom_);
    draw_objects(screen);
    draw_selection(screen);
    draw_chosen(screen);
    draw_analysis(screen);
    draw_preview(screen, pointer);
    draw_tab_column(screen);
    draw_scrollbar(screen);
    draw_bottom_panel(screen, pointer);
    draw_top_bar(screen, pointer);
    draw_status(screen);
    help_.draw(screen, app_.res.system_font);
    versions_.draw(screen, app_.res.system_font, pointer);
}

void LevelEditor::draw_grid(Surface& screen) const {
    const int first_col = floor_div(camera_x_, CELL);
    pics_.draw_grid(screen, canvas_rect(), world_to_screen({first_col * CELL, 0}).x, zoom_);
}

void LevelEditor::draw_objects(Surface& screen) {
    // Objects are drawn whose cell's corner lies within a cell of the area
    // between the top bar and the palette, across the whole window: a sprite
    // can show from a cell whose corner is off that area. Bounds excluded.
    // Only the columns that can show on screen; drawn in list order.
    const int px = cell_px();
    const int drawn_left = -px, drawn_right = WIDTH + px, drawn_top = TOPBAR_H - px;
    const int drawn_bottom = HEIGHT - PALETTE_H + px;
    const int first_col = floor_div(screen_to_world({drawn_left, 0}).x, CELL);
    const int last_col = floor_div(screen_to_world({drawn_right, 0}).x, CELL);
    const ObjectList& list = objects();
    lookup_.in_columns(first_col, last_col, visible_);
    for (std::size_t i : visible_) {
        const auto fields = list.fields(i);
        if (!fields || !fields->id) continue;
        const Point s = world_to_screen({fields->gx * CELL, fields->gy * CELL});
        if (!(drawn_left < s.x && s.x < drawn_right && drawn_top < s.y && s.y < drawn_bottom)) continue;
        const std::string& id = *fields->id;
        const EditorPictures::ObjectPicture* picture = pics_.object_picture(id, zoom_);
        if (!picture) continue;
        // Only a picture that fills its cell turns with the object.
        if (picture->top != 0) {
            screen.blit(picture->sprite, s.x, s.y + picture->top);
        } else if (const double rot = list.turn_degrees(i); rot != 0.0) {
            blit_anchored(screen, pics_.turned(id, picture->sprite, rot, zoom_), s.x + px / 2, s.y + px / 2,
                          Anchor::Center);
        } else {
            screen.blit(picture->sprite, s.x, s.y);
        }
    }
}

void LevelEditor::draw_selection(Surface& screen) {
    if (editor_tab_ != EditorTab::Edit || !selected_obj_) return;
    const auto index = lookup_.index_of(*selected_obj_);
    if (!index) return;
    const auto cell = object_cell(objects(), *index);
    if (!cell) return;
    const Point s = world_to_screen({cell->gx * CELL, cell->gy * CELL});
    const Rect r{s.x, s.y, cell_px(), cell_px()};
    blend_fill(screen, r, EDITOR_SELECTION.with_alpha(80));
    draw_rect(screen, r, EDITOR_SELECTION, 2);
}

void LevelEditor::draw_preview(Surface& screen, Point pointer) {
    if (editor_tab_ != EditorTab::Build) return;
    const auto cell = cell_under(pointer);
    if (!cell) return;
    const Point h = world_to_screen({cell->gx * CELL, cell->gy * CELL});
    const Rect square{h.x, h.y, cell_px(), cell_px()};
    if (eraser_) {
        blend_fill(screen, square, EDITOR_ERASE_PREVIEW);
        return;
    }
    const EditorPictures::ObjectPicture* shown = pics_.object_picture(selected_id_, zoom_);
    // At full size the preview is the sprite as loaded.
    if (const Surface* sprite = zoom_ == 0 ? find_sprite(app_.res.palette_imgs, selected_id_) : shown ? &shown->sprite : nullptr) {
        // The preview never turns; a pad lies on the cell's bottom as when
        // placed, but a portal hangs down from the cell's top.
        // The whole-image alpha belongs to this handle alone, not the sprite.
        Surface ghost = sprite->share();
        ghost.set_alpha(PREVIEW_ALPHA);
        const int lift = shown ? std::max(0, shown->top) : 0;
        screen.blit(ghost, h.x, h.y + lift);
    }
    blend_fill(screen, square, EDITOR_PLACE_PREVIEW);
}

void LevelEditor::draw_tab_column(Surface& screen) {
    screen.fill(EDITOR_TAB_COLUMN, left_tab_rect());
    draw_line(screen, LEFT_TAB_W, TOPBAR_H, LEFT_TAB_W, HEIGHT, DIVIDER, 1);
    for (EditorTab tab : {EditorTab::Build, EditorTab::Edit}) {
        const Rect r = tab == EditorTab::Build ? build_tab_rect() : edit_tab_rect();
        const bool active = tab == editor_tab_;
        draw_rect(screen, r, active ? EDITOR_TAB_ACTIVE : EDITOR_TAB_IDLE, 0, 8);
        if (active) draw_rect(screen, r, ACCENT, 2, 8);
        text_sys(screen, tab == EditorTab::Build ? "BUILD" : "EDIT", 13, active ? ACCENT : DIM, r.centerx(),
                 r.centery());
    }
    if (editor_tab_ == EditorTab::Edit) {
        // A right click does nothing in the edit tab; the help says otherwise
        // and is kept as it stands.
        text_sys(screen, "Click=Select", 9, DIM, 35, 560);
        text_sys(screen, "Drag=Move", 9, DIM, 35, 576);
        text_sys(screen, "R-Click=Del", 9, DIM, 35, 592);
    }
}

void LevelEditor::draw_scrollbar(Surface& screen) const {
    const Rect bar = scrollbar_rect();
    screen.fill(EDITOR_SCROLL_BAR, bar);
    draw_line(screen, bar.x, bar.y, WIDTH, bar.y, EDITOR_SCROLL_BAR_EDGE, 1);
    const Rect thumb = scrollbar_thumb_rect();
    draw_rect(screen, thumb, EDITOR_THUMB, 0, 4);
    draw_rect(screen, thumb, dragging_scroll_ ? ACCENT : EDITOR_THUMB_EDGE, 1, 4);
}

void LevelEditor::draw_bottom_panel(Surface& screen, Point pointer) {
    screen.fill(PANEL, Rect{0, HEIGHT - PALETTE_H, WIDTH, PALETTE_H});
    draw_line(screen, LEFT_TAB_W, HEIGHT - PALETTE_H, WIDTH, HEIGHT - PALETTE_H, ACCENT, 2);

    if (editor_tab_ == EditorTab::Edit) {
        for (EditTool tool : {EditTool::Move, EditTool::Rotate, EditTool::Delete}) {
            const Rect r = tool_button_rect(tool);
            const bool current = tool == edit_tool_;
            draw_button(screen, r, TOOL_BUTTON, button_state(current, r.collidepoint(pointer)));
            text_sys(screen, tool_label(tool), 18, current ? WHITE : DIM, r.centerx(), r.centery());
        }
        text_sys(screen, selected_obj_ ? tool_hint(edit_tool_) : "Click an object to select", 13, DIM, 630, 670);
        return;
    }

    for (std::size_t i = 0; i < PALETTE.size(); ++i) {
        const Rect r = pal_item_rect(static_cast<int>(i));
        if (r.right() < LEFT_TAB_W || r.left() > WIDTH) continue;
        const bool selected = PALETTE[i].id == selected_id_;
        screen.fill(selected ? EDITOR_PALETTE_ITEM_CHOSEN : BUTTON_FILL, r);
        if (selected) draw_rect(screen, r, ACCENT, 2);
        if (const Surface& icon = pics_.palette_icon(i)) screen.blit(icon, r.x + 20, HEIGHT - PALETTE_H + 6);
        text_sys(screen, std::string(PALETTE[i].label), 9, selected ? WHITE : DIM, r.x + 50, 711);
    }
    if (eraser_) {
        screen.fill(EDITOR_ERASER_BOX, Rect{WIDTH - 100, HEIGHT - PALETTE_H, 100, PALETTE_H});
        text_font(screen, "ERASER", 12, WHITE, WIDTH - 50, HEIGHT - PALETTE_H / 2);
    }
}

void LevelEditor::draw_top_bar(Surface& screen, Point pointer) {
    screen.fill(EDITOR_TOP_BAR, topbar_rect());
    if (name_.editing()) {
        draw_rect(screen, name_rect(), EDITOR_NAME_BOX, 0, 4);
        draw_rect(screen, name_rect(), ACCENT, 1, 4);
    }
    // The bitmap font has no bar: the caret shows as a blank advance.
    text_font(screen, name_.shown(), 17, WHITE, 14, 18, Anchor::MidLeft);
    text_font(screen, KEY_HELP, 12, DIM, 1230, 18, Anchor::MidRight);
    pics_.play_button().draw(screen, play_btn_rect(), play_btn_rect().collidepoint(pointer));
    pics_.settings_button().draw(screen, settings_btn_rect(), settings_btn_rect().collidepoint(pointer));
}

void LevelEditor::draw_status(Surface& screen) {
    if (status_left_ <= 0) return;
    Surface message = pics_.font_text(app_.res.font, status_msg_, 22, ACCENT).share();
    message.set_alpha(std::min(255, 8 * status_left_));
    blit_anchored(screen, message, WIDTH / 2, 570, Anchor::Center);
}
