/*
 * Runs a pick-one list: open fills and rewinds it, handle turns events into a closed list or a
 * chosen index, and draw paints it. They share first_, the index at the top of the view, and
 * highlight_, the index Return picks. Hit-testing and drawing both take their rectangles from
 * line_rect, so a line is clicked exactly where it is seen. The arrow keys pull the view along
 * with the highlight, while the wheel moves the view alone.
 */
#include "app/choice_list.hpp"

#include <algorithm>

#include "app/widgets.hpp"
#include "media/color.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "media/system_font.hpp"
#include "media/window_size.hpp"

namespace {

constexpr Rect LIST_PANEL{240, 90, 800, 540};
constexpr int LIST_LINE_H = 34;
constexpr int LIST_FIRST_Y = LIST_PANEL.y + 70;
// (540 - 70 - 50) / 34 gives 12 whole lines; the 70 leaves room for the title and the 50 for the
// closing hint.
constexpr std::size_t LIST_SHOWN_LINES = (LIST_PANEL.h - 70 - 50) / LIST_LINE_H;
constexpr Color LIST_SHADE{0, 0, 0, 170};

}  // namespace

void ChoiceList::open(std::string title, std::vector<std::string> lines, std::string when_empty) {
    title_ = std::move(title);
    lines_ = std::move(lines);
    when_empty_ = std::move(when_empty);
    highlight_ = 0;
    first_ = 0;
    shown_ = true;
}

Rect ChoiceList::line_rect(std::size_t i) const {
    const int row = static_cast<int>(i) - static_cast<int>(first_);
    return {LIST_PANEL.x + 20, LIST_FIRST_Y + row * LIST_LINE_H, LIST_PANEL.w - 40, LIST_LINE_H - 4};
}

std::optional<std::size_t> ChoiceList::line_at(Point p) const {
    for (std::size_t i = first_; i < lines_.size() && i < first_ + LIST_SHOWN_LINES; ++i)
        if (line_rect(i).collidepoint(p)) return i;
    return std::nullopt;
}

void ChoiceList::show_highlight() {
    if (highlight_ < first_) first_ = highlight_;
    if (highlight_ >= first_ + LIST_SHOWN_LINES) first_ = highlight_ + 1 - LIST_SHOWN_LINES;
}

ChoiceList::Outcome ChoiceList::handle(const Event& e, Keycode open_key, bool ctrl) {
    if (!shown_) return {};
    Outcome out{true, std::nullopt};
    switch (e.type) {
    case EventType::KeyDown:
        if (e.key == keys::ESCAPE || (e.key == open_key && ctrl)) {
            shown_ = false;
        } else if (e.key == keys::UP && highlight_ > 0) {
            --highlight_;
            show_highlight();
        } else if (e.key == keys::DOWN && highlight_ + 1 < lines_.size()) {
            ++highlight_;
            show_highlight();
        } else if (e.key == keys::RETURN && !lines_.empty()) {
            // The wheel may have scrolled the highlight out of view; Return still picks it.
            out.chosen = highlight_;
        }
        break;
    case EventType::MouseWheel: {
        const std::size_t last_first = lines_.size() > LIST_SHOWN_LINES ? lines_.size() - LIST_SHOWN_LINES : 0;
        // Signed, since a notch up from the top gives 0 - 1 = -1, which the clamp turns into 0.
        // With 20 lines first_ stops at 8.
        const long long moved = static_cast<long long>(first_) - e.wheel_y;
        first_ = static_cast<std::size_t>(std::clamp<long long>(moved, 0, static_cast<long long>(last_first)));
        break;
    }
    case EventType::MouseDown:
        if (e.button != 1) break;
        if (const auto i = line_at({e.x, e.y})) {
            out.chosen = *i;
        } else if (!LIST_PANEL.collidepoint(e.x, e.y)) {
            shown_ = false;
        }
        break;
    case EventType::MouseUp: out.taken = false; break;
    default: break;
    }
    if (out.chosen) shown_ = false;
    return out;
}

void ChoiceList::draw(Surface& screen, SystemFont& font, Point pointer) const {
    if (!shown_) return;
    blend_fill(screen, Rect{0, 0, WIDTH, HEIGHT}, LIST_SHADE);
    draw_panel(screen, LIST_PANEL, DIALOG_FILL, ACCENT, 2, 14);
    blit_anchored(screen, font.render(title_, 18, ACCENT), LIST_PANEL.x + 24, LIST_PANEL.y + 32, Anchor::MidLeft);
    if (lines_.empty())
        blit_anchored(screen, font.render(when_empty_, 14, DIM), LIST_PANEL.centerx(), LIST_PANEL.centery(),
                      Anchor::Center);
    for (std::size_t i = first_; i < lines_.size() && i < first_ + LIST_SHOWN_LINES; ++i) {
        const Rect r = line_rect(i);
        const bool lit = i == highlight_;
        draw_button(screen, r, CHOICE_BUTTON, button_state(lit, r.collidepoint(pointer)));
        blit_anchored(screen, font.render(lines_[i], 14, lit ? WHITE : DIM), r.x + 14, r.centery(), Anchor::MidLeft);
    }
    blit_anchored(screen, font.render("Click or Return chooses  ·  Up, Down, wheel move  ·  Escape closes", 12, DIM),
                  LIST_PANEL.centerx(), LIST_PANEL.bottom() - 22, Anchor::Center);
}
