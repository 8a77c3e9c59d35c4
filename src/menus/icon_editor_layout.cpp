/*
 * Turns the header's sizes into rectangles on the picture, and an icon id into its caption. The
 * results depend on the arguments and constants alone, so separate calls for drawing and for hit
 * tests agree.
 */
#include "menus/icon_editor_layout.hpp"

#include "content/world.hpp"

namespace icon_editor_layout {

Rect tab_rect(int i) {
    // With four tabs the row is 4 * 128 + 3 * 6 = 530 wide and starts at x 375.
    int x0 = WIDTH / 2 - (TAB_COUNT * TAB_W + (TAB_COUNT - 1) * TAB_GAP) / 2;
    return Rect{x0 + i * (TAB_W + TAB_GAP), 130, TAB_W, TAB_H};
}

Rect card_rect(int i, int scroll) {
    // Card 7 is in row 1, column 2: at scroll 0 its x is 222 + 2 * 122 = 466 and its y 282 + 122 =
    // 404.
    int row = i / COLS;
    int col = i % COLS;
    int x0 = (WIDTH - 240) / 2 - (COLS * CARD_W + (COLS - 1) * CARD_GAP) / 2;
    return Rect{x0 + col * (CARD_W + CARD_GAP), GRID_TOP + row * (CARD_H + CARD_GAP) - scroll, CARD_W, CARD_H};
}

Rect card_area() { return Rect{0, GRID_TOP, WIDTH - 200, HEIGHT - GRID_TOP - GRID_BOT_OFFSET}; }

bool card_in_area(Rect card) {
    Rect area = card_area();
    return !(card.bottom() < area.top() || card.top() > area.bottom());
}

Rect preview_rect() { return Rect{WIDTH - 194, 130, 184, HEIGHT - 160}; }

std::string icon_caption(std::string_view id) {
    std::string text(id);
    for (const PlayerMode& mode : PLAYER_MODES) {
        const std::string_view word = mode.id;
        std::string upper;
        // This shift is right only for the letters a to z, so a mode's id must hold nothing else.
        for (char c : word) upper += static_cast<char>(c - 'a' + 'A');
        upper += ' ';
        std::string replaced;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(word, from)) != std::string::npos; from = at + word.size()) {
            replaced.append(text, from, at - from);
            replaced += upper;
        }
        replaced.append(text, from, std::string::npos);
        text = std::move(replaced);
    }
    // The ends lose their white space, as any blank the words left there.
    constexpr std::string_view BLANKS = " \t\n\r\f\v";
    std::size_t first = text.find_first_not_of(BLANKS);
    // Nothing but blanks, or an empty id, gives an empty caption; past here the last search must
    // find a character.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

}  // namespace icon_editor_layout
