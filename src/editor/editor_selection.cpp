// Selections in the Edit tab's Move tool: a drag from an empty cell marks a
// rectangle and selects the objects inside; a selected object dragged moves
// them all; Delete removes them; Ctrl+C, Ctrl+X and Ctrl+V copy, cut and
// paste them through the system clipboard, as the text a level file holds
// for its list of objects, so pieces move between levels, programs and a
// text editor. What a paste placed is selected.
#include <algorithm>
#include <cstdlib>

#include "editor/editor_colors.hpp"
#include "editor/level_editor.hpp"
#include "media/draw.hpp"
#include "storage/level/level_codec.hpp"

using namespace editor_layout;

namespace {

bool within_grid(long long gx, long long gy) {
    return std::llabs(gx) <= MAX_GRID_COORD && std::llabs(gy) <= MAX_GRID_COORD && gy <= FLOOR_GY;
}

}  // namespace

void LevelEditor::clear_selection() {
    chosen_.clear();
    marking_ = false;
    moving_group_ = false;
}

bool LevelEditor::selection_key(const Event& e) {
    const bool ctrl = app_.res.platform.modifiers().ctrl;
    if (e.key == keys::ESCAPE) {
        if (chosen_.empty() && !marking_) return false;
        clear_selection();
        return true;
    }
    if (e.key == keys::DELETE || e.key == keys::BACKSPACE) {
        if (chosen_.empty()) return false;
        delete_selection();
        return true;
    }
    if (!ctrl) return false;
    if (e.key == 'c' || e.key == 'x') {
        if (chosen_.empty()) return false;
        copy_selection();
        if (e.key == 'x') delete_selection();
        return true;
    }
    if (e.key == 'v') {
        paste_at(app_.res.platform.pointer());
        return true;
    }
    return false;
}

bool LevelEditor::selection_press(Cell cell) {
    if (edit_tool_ != EditTool::Move) {
        clear_selection();
        return false;
    }
    const auto held = lookup_.at(cell);
    if (held && std::find(chosen_.begin(), chosen_.end(), *held) != chosen_.end()) {
        moving_group_ = true;
        group_grab_ = cell;
        selected_obj_.reset();
        drag_obj_.reset();
        return true;
    }
    clear_selection();
    if (held) return false;
    marking_ = true;
    mark_from_ = mark_to_ = cell;
    selected_obj_.reset();
    drag_obj_.reset();
    return true;
}

void LevelEditor::selection_motion(Point p) {
    const auto cell = cell_under(p);
    if (!cell) return;
    if (marking_) {
        mark_to_ = *cell;
    } else if (moving_group_) {
        move_selection_to(*cell);
    }
}

void LevelEditor::selection_release() {
    moving_group_ = false;
    if (!marking_) return;
    marking_ = false;
    chosen_corner_ = {std::min(mark_from_.gx, mark_to_.gx), std::min(mark_from_.gy, mark_to_.gy)};
    const int left = std::min(mark_from_.gx, mark_to_.gx), right = std::max(mark_from_.gx, mark_to_.gx);
    const int top = std::min(mark_from_.gy, mark_to_.gy), bottom = std::max(mark_from_.gy, mark_to_.gy);
    std::vector<std::size_t> found;
    lookup_.in_columns(left, right, found);
    for (std::size_t i : found) {
        const auto c = object_cell(objects(), i);
        if (!c || c->gy < top || c->gy > bottom) continue;
        // Several objects in one cell: the one the cell shows stands for it.
        const auto key = lookup_.at(*c);
        if (key && std::find(chosen_.begin(), chosen_.end(), *key) == chosen_.end()) chosen_.push_back(*key);
    }
}

void LevelEditor::move_selection_to(Cell target) {
    const int dx = target.gx - group_grab_.gx, dy = target.gy - group_grab_.gy;
    if (dx == 0 && dy == 0) return;
    struct Member {
        Key key;
        Cell from;
    };
    std::vector<Member> members;
    for (Key k : chosen_) {
        const auto index = lookup_.index_of(k);
        const auto c = index ? object_cell(objects(), *index) : std::nullopt;
        if (c) members.push_back({k, *c});
    }
    // Onto free cells only: each new cell is empty or held by the selection.
    for (const Member& m : members) {
        const long long gx = static_cast<long long>(m.from.gx) + dx, gy = static_cast<long long>(m.from.gy) + dy;
        if (!within_grid(gx, gy)) return;
        const auto there = lookup_.at({static_cast<int>(gx), static_cast<int>(gy)});
        if (there && std::find(chosen_.begin(), chosen_.end(), *there) == chosen_.end()) return;
    }
    // The member furthest along the move goes first, so each lands on a
    // cell already left.
    auto along = [dx, dy](const Member& m) { return static_cast<long long>(m.from.gx) * dx + 1LL * m.from.gy * dy; };
    std::sort(members.begin(), members.end(), [&](const Member& a, const Member& b) { return along(a) > along(b); });
    for (const Member& m : members) {
        const Cell to{m.from.gx + dx, m.from.gy + dy};
        change_recorded(m.key, [&](ObjectList& list) { lookup_.move(list, m.key, to); });
    }
    group_grab_ = target;
    chosen_corner_ = {chosen_corner_.gx + dx, chosen_corner_.gy + dy};
}

void LevelEditor::delete_selection() {
    commit_stroke();
    std::vector<Cell> cells;
    for (Key k : chosen_) {
        const auto index = lookup_.index_of(k);
        const auto c = index ? object_cell(objects(), *index) : std::nullopt;
        if (c) cells.push_back(*c);
    }
    // One pass over the list however many there are.
    remove_recorded(cells);
    commit_stroke();
    clear_selection();
}

void LevelEditor::copy_selection() {
    std::vector<std::size_t> indices;
    for (Key k : chosen_) {
        const auto index = lookup_.index_of(k);
        if (index && object_cell(objects(), *index)) indices.push_back(*index);
    }
    if (indices.empty()) return;
    std::sort(indices.begin(), indices.end());
    // The copied cells count from the rectangle's top-left cell, where a
    // paste puts the cell under the pointer.
    const int left = chosen_corner_.gx, top = chosen_corner_.gy;
    ObjectList list;
    for (std::size_t i : indices) {
        nlohmann::ordered_json entry = objects().entry(i);
        const auto c = object_cell(objects(), i);
        entry["gx"] = c->gx - left;
        entry["gy"] = c->gy - top;
        list.push_back(entry);
    }
    app_.res.platform.set_clipboard_text(object_list_text(list));
}

void LevelEditor::paste_at(Point p) {
    const auto at = cell_under(p);
    if (!at) return;
    // Text that holds no list of objects pastes nothing.
    const std::optional<ObjectList> piece = parse_object_list_text(app_.res.platform.clipboard_text());
    if (!piece) return;
    const ObjectList& pasted = *piece;
    commit_stroke();
    std::vector<Key> placed;
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const auto fields = pasted.fields(i);
        if (!fields) continue;
        const long long gx = static_cast<long long>(fields->gx) + at->gx;
        const long long gy = static_cast<long long>(fields->gy) + at->gy;
        if (!within_grid(gx, gy)) continue;
        const Cell cell{static_cast<int>(gx), static_cast<int>(gy)};
        if (lookup_.has(cell)) continue;
        nlohmann::ordered_json entry = pasted.entry(i);
        entry["gx"] = cell.gx;
        entry["gy"] = cell.gy;
        placed.push_back(edit_objects([&](ObjectList& list) { return lookup_.append_entry(list, entry, cell); }));
        record_added(objects().size() - 1);
    }
    commit_stroke();
    // Where selections are made, what was pasted is the selection, to be
    // dragged into place at once; it counts from the cell pasted at, as the
    // copied rectangle did from its top-left cell.
    if (placed.empty() || editor_tab_ != EditorTab::Edit || edit_tool_ != EditTool::Move) return;
    clear_selection();
    chosen_ = std::move(placed);
    chosen_corner_ = *at;
    selected_obj_.reset();
    drag_obj_.reset();
}

void LevelEditor::draw_chosen(Surface& screen) {
    if (editor_tab_ != EditorTab::Edit) return;
    const int px = cell_px();
    for (Key k : chosen_) {
        const auto index = lookup_.index_of(k);
        const auto c = index ? object_cell(objects(), *index) : std::nullopt;
        if (!c) continue;
        const Point s = world_to_screen({c->gx * CELL, c->gy * CELL});
        const Rect r{s.x, s.y, px, px};
        blend_fill(screen, r, EDITOR_SELECTION.with_alpha(80));
        draw_rect(screen, r, EDITOR_SELECTION, 2);
    }
    // A press on an empty cell shows no rectangle until the pointer leaves it.
    if (!marking_ || mark_from_ == mark_to_) return;
    const Point a = world_to_screen({std::min(mark_from_.gx, mark_to_.gx) * CELL,
                                     std::min(mark_from_.gy, mark_to_.gy) * CELL});
    const Point b = world_to_screen({(std::max(mark_from_.gx, mark_to_.gx) + 1) * CELL,
                                     (std::max(mark_from_.gy, mark_to_.gy) + 1) * CELL});
    draw_rect(screen, Rect{a.x, a.y, b.x - a.x, b.y - a.y}, EDITOR_SELECTION, 2);
}
