/*
 * Paints one frame from the state that the event handlers keep, back to front: backdrop, panel,
 * tabs, the open tab's content, Save, the messages and last the help. The rectangles come from the
 * layout functions that hit-testing also calls, so moving one there moves both; text placed by
 * fixed numbers, such as 640 and 605, does not follow.
 */
#include <string>

#include "app/widgets.hpp"
#include "editor/level_settings.hpp"
#include "editor/level_settings_layout.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "text/bitmap_font.hpp"

using namespace level_settings_layout;

namespace {

// The music files are choices with a thin rim.
constexpr ButtonLook MUSIC_ITEM{BUTTON_FILL, BUTTON_HOVER_FILL, BUTTON_ACTIVE_FILL, BUTTON_OUTLINE, BUTTON_OUTLINE,
                                ACCENT, 1, 8};
constexpr const char* COMPONENT_LETTERS[3] = {"R", "G", "B"};

// The cast keeps the low eight bits, so the value has to lie within 0 to 255; 256 would come out
// as 0.
Color component_color(int c, int value) {
    auto v = static_cast<std::uint8_t>(value);
    if (c == 0) return Color{v, 0, 0};
    if (c == 1) return Color{0, v, 0};
    return Color{0, 0, v};
}

Color rgb_color(const std::array<int, 3>& rgb) {
    return Color{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                 static_cast<std::uint8_t>(rgb[2])};
}

}  // namespace

void LevelSettings::draw(Surface& screen) {
    BitmapFont& font = app_.res.font;
    // Read once, so that the tabs, the music list and Save test hovering against the same point.
    Point pointer = app_.res.platform.pointer();

    backdrop_.draw(screen);
    draw_panel(screen, panel_rect(), DIALOG_FILL, ACCENT, 2, 20);
    font.draw_text(screen, "Level Settings", 36, WHITE, 640, 182);

    draw_tab(screen, tab_colors_rect(), "Colors", tab_ == Tab::Colors, pointer);
    draw_tab(screen, tab_music_rect(), "Music", tab_ == Tab::Music, pointer);

    if (tab_ == Tab::Colors) {
        // At most one of the two flags is set: a press on a swatch sets one and clears the other,
        // and a press on a tab clears both. So the two sets of sliders never show together.
        draw_color_choice(screen, "Background Color", bg_color_rect(), bg_color_, editing_bg_, true);
        draw_color_choice(screen, "Ground Color", ground_color_rect(), ground_color_, editing_ground_, false);
    } else {
        draw_music_list(screen, pointer);
    }

    Rect save = save_btn_rect();
    draw_button(screen, save, PUSH_BUTTON, button_state(false, save.collidepoint(pointer)));
    font.draw_text(screen, "Save", 18, WHITE, save.centerx(), save.centery());

    font.draw_text(screen, "ESC \u2014 cancel", 13, DIM, 640, 605);
    // Stays up across tab changes and new choices until a later Save succeeds, which leaves the
    // screen.
    if (save_failed_) {
        draw_text_sys(app_.res.system_font, screen, "Could not write the level file; nothing was saved", 14, RED,
                      640, 632);
    }
    help_.draw(screen, app_.res.system_font);
}

void LevelSettings::draw_tab(Surface& screen, Rect r, const char* label, bool active, Point pointer) {
    draw_button(screen, r, CHOICE_BUTTON, button_state(active, r.collidepoint(pointer)));
    app_.res.font.draw_text(screen, label, 16, active ? WHITE : DIM, r.centerx(), r.centery());
}

void LevelSettings::draw_color_choice(Surface& screen, const char* label, Rect swatch, const ChosenColor& color,
                                      bool editing, bool editing_bg) {
    // The label's middle lies on the swatch's top edge; the swatch covers its
    // lower half.
    app_.res.font.draw_text(screen, label, 16, WHITE, swatch.x, swatch.y, Anchor::MidLeft);
    // A stored value that is no colour shows as the default here, although write is then false and
    // Save leaves the file's value alone.
    draw_panel(screen, swatch, rgb_color(color.rgb), editing ? ACCENT : FIELD_OUTLINE, 3, 10);
    if (!editing) return;
    for (int c = 0; c < 3; ++c) {
        Rect s = color_slider_rect(c, editing_bg);
        int value = color.rgb[static_cast<std::size_t>(c)];
        // The marked row is the component that Left and Right change and Tab moves on from.
        draw_slider(screen, s, slider_fill_width(value, 255, s.w), component_color(c, value), c == color_component_);
        draw_text_sys(app_.res.system_font, screen, COMPONENT_LETTERS[c], 12, WHITE, 580, s.centery(),
                      Anchor::MidRight);
        // Runs past the panel's right edge, as it always has.
        draw_text_sys(app_.res.system_font, screen, std::to_string(value), 12, WHITE, 910, s.centery(),
                      Anchor::MidLeft);
    }
}

void LevelSettings::draw_music_list(Surface& screen, Point pointer) {
    Rect list = music_list_rect();
    draw_rect(screen, list, TRACK_FILL, 0, 10);
    if (music_files_.empty()) {
        draw_text_sys(app_.res.system_font, screen, "No music files found", 14, DIM, list.centerx(), list.centery());
        return;
    }
    // Items are drawn whole, over the tabs above the list and under the Save
    // button below it.
    for (int i = 0; i < static_cast<int>(music_files_.size()); ++i) {
        Rect item = music_item_rect(i, scroll_);
        if (!music_item_in_list(item)) continue;
        // The index is -1 while the level's music is not among the listed files, and then no row
        // is marked.
        bool selected = i == selected_music_idx_;
        draw_button(screen, item, MUSIC_ITEM, button_state(selected, item.collidepoint(pointer)));
        const std::string& file = music_files_[static_cast<std::size_t>(i)];
        // Drops the four characters of ".mp3" or ".ogg" that a listed name ends in: "cave.ogg"
        // shows as "cave".
        draw_text_sys(app_.res.system_font, screen, file.substr(0, file.size() - 4), 13, selected ? WHITE : DIM,
                      list.x + 10, item.centery(), Anchor::MidLeft);
        if (selected) {
            draw_text_sys(app_.res.system_font, screen, "\u2713", 13, ACCENT, list.right() - 20, item.centery(),
                          Anchor::MidRight);
        }
    }
}
