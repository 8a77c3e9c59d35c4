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

constexpr int MARGIN = 40;
constexpr int PAD = 24;
constexpr int CONTROL_W = 330;  // the column of the controls' names
constexpr int TEXT_SIZE = 13;
constexpr int LINE_H = 19;
constexpr int TITLE_SIZE = 20;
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
        if (!line.empty() && font.render(tried, TEXT_SIZE, WHITE).width() > width) {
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
    if (e.type == EventType::KeyDown && (e.key == keys::F1 || e.key == keys::ESCAPE)) shown_ = false;
    return e.type != EventType::MouseUp;
}

void HelpOverlay::draw(Surface& screen, SystemFont& font) {
    if (!shown_ || !controls_) return;
    if (!picture_) {
        const Rect panel{MARGIN, MARGIN, WIDTH - 2 * MARGIN, HEIGHT - 2 * MARGIN};
        picture_ = Surface::create(WIDTH, HEIGHT);
        picture_.fill(HELP_SHADE);
        draw_panel(picture_, panel, HELP_PANEL, ACCENT, 2, 14);
        int y = panel.y + PAD;
        blit_anchored(picture_, font.render(std::string(controls_->title) + ": controls", TITLE_SIZE, ACCENT),
                      panel.x + PAD, y + TITLE_SIZE / 2, Anchor::MidLeft);
        y += TITLE_SIZE + 16;
        const int text_x = panel.x + PAD + CONTROL_W;
        const int text_w = panel.right() - PAD - text_x;
        for (const ControlRow& row : controls_->rows) {
            const std::vector<std::string> names = wrapped(font, plain_control_text(row.control), CONTROL_W - 16);
            const std::vector<std::string> lines = wrapped(font, plain_control_text(row.does), text_w);
            for (std::size_t i = 0; i < names.size(); ++i)
                blit_anchored(picture_, font.render(names[i], TEXT_SIZE, WHITE), panel.x + PAD,
                              y + static_cast<int>(i) * LINE_H + LINE_H / 2, Anchor::MidLeft);
            for (std::size_t i = 0; i < lines.size(); ++i)
                blit_anchored(picture_, font.render(lines[i], TEXT_SIZE, HELP_TEXT), text_x,
                              y + static_cast<int>(i) * LINE_H + LINE_H / 2, Anchor::MidLeft);
            y += static_cast<int>(std::max(names.size(), lines.size())) * LINE_H + 4;
        }
        blit_anchored(picture_, font.render("F1 or Escape closes this help", TEXT_SIZE, DIM), panel.centerx(),
                      panel.bottom() - PAD / 2 - 4, Anchor::Center);
    }
    screen.blit(picture_, 0, 0);
}
