/*
 * Shows a tab for each player mode, a scrolling grid of that mode's icons and a preview of the
 * chosen one. tab_ picks the mode that icons(), selected() and set_selected() work on, so presses
 * and drawing follow the same tab. Pictures are loaded and scaled in the constructor, and drawing
 * then looks icons up by id. Positions come from icon_editor_layout for hit tests and drawing
 * alike.
 */
#include "menus/icon_editor.hpp"

#include "app/widgets.hpp"
#include "content/world.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "menus/icon_editor_layout.hpp"
#include "menus/main_menu.hpp"
#include "menus/menu_colors.hpp"
#include "text/bitmap_font.hpp"

using namespace icon_editor_layout;

namespace {

constexpr ButtonLook ICON_CARD{ICON_CARD_FILL, BUTTON_HOVER_FILL, ICON_CARD_CHOSEN_FILL, BUTTON_OUTLINE, BUTTON_OUTLINE,
                               ACCENT, 2, 12};
// Centred on a card 108 pixels wide, this leaves 15 pixels on each side.
constexpr int CARD_ICON = 78;
// Centred 105 below the panel's top, the picture spans 40 to 170, between the heading at 22 and
// the caption at 182.
constexpr int PREVIEW_ICON = 130;

// A tab for each mode, in the table's order.
const PlayerMode& tab_mode(int tab) { return PLAYER_MODES[static_cast<std::size_t>(tab)]; }

}  // namespace

IconEditor::IconEditor(App& app)
    : app_(app),
      backdrop_(menu_background(app_.res), 120) {
    for (std::size_t i = 0; i < PLAYER_MODES.size(); ++i) {
        const PlayerMode& mode = PLAYER_MODES[i];
        std::string name(mode.id);
        std::filesystem::path menu = app_.res.paths.sprites / "menu";
        tab_imgs_[i] = {load_img(menu / (name + "tabon.png"), Size{TAB_W, TAB_H}),
                        load_img(menu / (name + "taboff.png"), Size{TAB_W, TAB_H})};
        // Starting from the App's choices lets a reopened editor mark what was picked before.
        selected_[i] = app_.chosen_icon(mode.mode);
        for (const IconEntry& icon : mode.icons) {
            const Surface* sprite = find_sprite(app_.res.icon_imgs, icon.id);
            // An icon without a sprite gets no scaled picture, but its card is still drawn, empty,
            // and can still be chosen.
            if (!sprite) continue;
            card_icons_.emplace(std::string(icon.id), scale_smooth(*sprite, CARD_ICON, CARD_ICON));
            preview_icons_.emplace(std::string(icon.id), scale_smooth(*sprite, PREVIEW_ICON, PREVIEW_ICON));
        }
    }
}

const std::vector<IconEntry>& IconEditor::icons() const { return tab_mode(tab_).icons; }

const std::string& IconEditor::selected() const { return selected_[static_cast<std::size_t>(tab_)]; }

// The choice is held twice: selected_ is what this screen draws, the App's copy is what outlives
// it. Both are written together, or the marked card and the icon in use would differ.
void IconEditor::set_selected(std::string_view id) {
    selected_[static_cast<std::size_t>(tab_)] = id;
    app_.chosen_icon(tab_mode(tab_).mode) = id;
}

void IconEditor::handle_event(const Event& e) {
    switch (e.type) {
    case EventType::KeyDown:
        if (e.key == keys::ESCAPE) app_.scene = std::make_shared<MainMenu>(app_);
        break;
    case EventType::MouseWheel:
        // No upper bound: the cards can all scroll away and come back.
        scroll_ = wheel_scrolled(scroll_, e.wheel_y, WHEEL_STEP);
        break;
    case EventType::MouseDown:
        if (e.button == 1) left_press(Point{e.x, e.y});
        break;
    default:
        break;
    }
}

// Tabs are tried before cards, so a card scrolled up beneath them cannot take their press: at
// scroll 100 the first row spans y 182 to 290, across the tabs' 130 to 264.
void IconEditor::left_press(Point p) {
    for (int i = 0; i < TAB_COUNT; ++i) {
        if (tab_rect(i).collidepoint(p)) {
            tab_ = i;
            // The new tab may have fewer rows, and the old scroll could leave its cards out of
            // sight.
            scroll_ = 0;
            return;
        }
    }
    // Cards are hit by their rectangle alone, also where they are clipped away.
    const auto& rows = icons();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (card_rect(static_cast<int>(i), scroll_).collidepoint(p)) {
            set_selected(rows[i].id);
            return;
        }
    }
}

void IconEditor::draw(Surface& screen) {
    BitmapFont& font = app_.res.font;
    Point pointer = app_.res.platform.pointer();

    backdrop_.draw(screen);
    font.draw_text(screen, "Icon Editor", 44, WHITE, (WIDTH - 200) / 2, 74);
    for (int i = 0; i < TAB_COUNT; ++i) {
        const auto& [on, off] = tab_imgs_[static_cast<std::size_t>(i)];
        Rect r = tab_rect(i);
        screen.blit(i == tab_ ? on : off, r.x, r.y);
    }
    draw_line(screen, 0, GRID_TOP - 4, WIDTH - 200, GRID_TOP - 4, DIVIDER, 1);
    draw_cards(screen, pointer);
    draw_preview(screen);
    font.draw_text(screen, "ESC back", 16, DIM, (WIDTH - 200) / 2, HEIGHT - 22);
}

void IconEditor::draw_cards(Surface& screen, Point pointer) {
    screen.set_clip(card_area());
    const auto& rows = icons();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Rect card = card_rect(static_cast<int>(i), scroll_);
        // Skips cards that would not show at all; the clip set above trims those crossing an edge
        // of the area.
        if (!card_in_area(card)) continue;
        bool chosen = rows[i].id == selected();
        draw_button(screen, card, ICON_CARD, button_state(chosen, card.collidepoint(pointer)));
        if (const Surface* icon = find_sprite(card_icons_, rows[i].id)) {
            blit_anchored(screen, *icon, card.centerx(), card.centery(), Anchor::Center);
        }
    }
    // draw_preview() draws next on the same surface, and its panel starts at x 1086, right of the
    // card area's end at 1080: a clip left set would cut it away.
    screen.set_clip(std::nullopt);
}

void IconEditor::draw_preview(Surface& screen) {
    BitmapFont& font = app_.res.font;
    Rect panel = preview_rect();
    int cx = panel.centerx();
    draw_panel(screen, panel, ICON_PREVIEW_FILL, ICON_PREVIEW_OUTLINE, 1, 16);
    font.draw_text(screen, "Preview", 16, DIM, cx, panel.y + 22);
    // Without a scaled picture the panel still shows the caption and the list of choices.
    if (const Surface* icon = find_sprite(preview_icons_, selected())) {
        blit_anchored(screen, *icon, cx, panel.y + 105, Anchor::Center);
    }
    font.draw_text(screen, icon_caption(selected()), 14, ACCENT, cx, panel.y + 182);
    // Lists the choice of each mode, not just the current one, 18 pixels apart: the first line at
    // y 350, the second at 368.
    for (int i = 0; i < TAB_COUNT; ++i) {
        std::string line = std::string(tab_mode(i).label) + ": " +
                           selected_[static_cast<std::size_t>(i)];
        draw_text_sys(app_.res.system_font, screen, line, 11, i == tab_ ? ACCENT : DIM, panel.x + 10,
                      panel.y + 220 + 18 * i, Anchor::MidLeft);
    }
}

std::vector<SceneControl> IconEditor::controls() const {
    using namespace icon_editor_layout;
    // The columns of cards, down the whole area they scroll in.
    const Rect first = card_rect(0, 0);
    const Rect area = card_area();
    // One rectangle stands for the whole grid, gaps included, whatever the scroll: x 222 to 818
    // and y 282 to 680.
    const Rect cards{first.x, area.y, card_rect(COLS - 1, 0).right() - first.x, area.h};
    std::vector<SceneControl> found;
    for (int i = 0; i < TAB_COUNT; ++i) found.push_back({tab_rect(i), 3});
    found.push_back({cards, 3});
    return found;
}
