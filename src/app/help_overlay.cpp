/*
 * Shows a screen's controls as a panel that is laid out once and then reused. The constructor
 * looks up the screen's rows, handle switches the panel on and off, and draw builds the picture at
 * its first showing and blits it from then on. Keeping the picture is sound because the rows are
 * constant and the layout depends on nothing else that changes. A screen without rows never shows
 * anything and lets every event through.
 */
#include "app/help_overlay.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls_table.hpp"
#include "app/widgets.hpp"
#include "media/color.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "media/system_font.hpp"
#include "media/window_size.hpp"

namespace {

constexpr int HELP_MARGIN = 40;
constexpr int HELP_PAD = 24;
constexpr int HELP_CONTROL_W = 330;  // the column of the controls' names
constexpr int HELP_TEXT_SIZE = 13;
constexpr int HELP_LINE_H = 19;
constexpr int HELP_ROW_GAP = 4;
constexpr int HELP_TITLE_SIZE = 20;
constexpr Color HELP_SHADE{0, 0, 0, 170};
constexpr Color HELP_PANEL{24, 24, 38};
constexpr Color HELP_TEXT{200, 200, 215};

// Words of text in lines no wider than width, measured as drawn.
std::vector<std::string> wrapped(SystemFont& font, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string tried = line.empty() ? word : line + " " + word;
        // A first word is accepted without measuring, so a word wider than the column gets a line
        // of its own and is not split.
        if (!line.empty() && font.render(tried, HELP_TEXT_SIZE, WHITE).width() > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = tried;
        }
        i = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

HelpOverlay::HelpOverlay(std::string_view scene) : controls_(controls_of(scene)) {}

bool HelpOverlay::handle(const Event& e) {
    if (!controls_) return false;
    if (!shown_) {
        if (e.type == EventType::KeyDown && e.key == keys::F1) {
            shown_ = true;
            return true;
        }
        return false;
    }
    // The key that hides the panel still returns true below, so Escape does not also make the
    // screen leave.
    if (e.type == EventType::KeyDown && (e.key == keys::F1 || e.key == keys::ESCAPE)) shown_ = false;
    return e.type != EventType::MouseUp;
}

void HelpOverlay::draw(Surface& screen, SystemFont& font) {
    if (!shown_ || !controls_) return;
    if (!picture_) {
        const Rect panel{HELP_MARGIN, HELP_MARGIN, WIDTH - 2 * HELP_MARGIN, HEIGHT - 2 * HELP_MARGIN};
        picture_ = Surface::create(WIDTH, HEIGHT);
        picture_.fill(HELP_SHADE);
        draw_panel(picture_, panel, HELP_PANEL, ACCENT, 2, 14);
        int y = panel.y + HELP_PAD;
        blit_anchored(picture_, font.render(std::string(controls_->title) + ": controls", HELP_TITLE_SIZE, ACCENT),
                      panel.x + HELP_PAD, y + HELP_TITLE_SIZE / 2, Anchor::MidLeft);
        y += HELP_TITLE_SIZE + 16;
        const int text_x = panel.x + HELP_PAD + HELP_CONTROL_W;
        const int text_w = panel.right() - HELP_PAD - text_x;
        struct Wrapped {
            std::vector<std::string> names;
            std::vector<std::string> lines;
            // A row is as tall as its longer column, so a wrapped control name cannot run into the
            // next row.
            int height() const { return static_cast<int>(std::max(names.size(), lines.size())); }
        };
        std::vector<Wrapped> rows;
        int lines = 0;
        for (const ControlRow& row : controls_->rows) {
            rows.push_back({wrapped(font, plain_control_text(row.control), HELP_CONTROL_W - 16),
                            wrapped(font, plain_control_text(row.does), text_w)});
            lines += rows.back().height();
        }
        // A long table closes up, its gaps first, to stay above the closing line.
        const int room = panel.bottom() - HELP_PAD - HELP_TEXT_SIZE - y;
        const int count = static_cast<int>(rows.size());
        int line_h = HELP_LINE_H;
        int gap = HELP_ROW_GAP;
        if (count > 0 && lines * line_h + count * gap > room) {
            // With 26 rows of one line each, 494 of the 543 pixels are text and the gap becomes 49
            // / 26 = 1. With 30 lines the text alone needs 570, so the gap is 0 and the line
            // height drops to 543 / 30 = 18. The division rounds down, so the total stays within
            // room.
            gap = std::max(0, (room - lines * line_h) / count);
            if (lines > 0) line_h = std::min(line_h, (room - count * gap) / lines);
        }
        for (const Wrapped& row : rows) {
            for (std::size_t i = 0; i < row.names.size(); ++i)
                blit_anchored(picture_, font.render(row.names[i], HELP_TEXT_SIZE, WHITE), panel.x + HELP_PAD,
                              y + static_cast<int>(i) * line_h + line_h / 2, Anchor::MidLeft);
            for (std::size_t i = 0; i < row.lines.size(); ++i)
                blit_anchored(picture_, font.render(row.lines[i], HELP_TEXT_SIZE, HELP_TEXT), text_x,
                              y + static_cast<int>(i) * line_h + line_h / 2, Anchor::MidLeft);
            y += row.height() * line_h + gap;
        }
        blit_anchored(picture_, font.render("F1 or Escape closes this help", HELP_TEXT_SIZE, DIM), panel.centerx(),
                      panel.bottom() - HELP_PAD / 2 - 4, Anchor::Center);
    }
    screen.blit(picture_, 0, 0);
}
