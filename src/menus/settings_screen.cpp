#include "menus/settings_screen.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "app/widgets.hpp"
#include "content/world.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "menus/main_menu.hpp"
#include "storage/files/atomic_write.hpp"
#include "text/bitmap_font.hpp"

namespace {

}  // namespace

SettingsScreen::SettingsScreen(App& app)
    : app_(app),
      backdrop_(menu_background(app_.res), 120),
      settings_(read_settings(app_.res.paths.settings_file())) {}

Rect SettingsScreen::panel_rect() { return Rect{WIDTH / 2 - 220, HEIGHT / 2 - 140, 440, 280}; }

Rect SettingsScreen::toggle_rect() { return Rect{panel_rect().x + 30, panel_rect().y + 80, 380, 50}; }

Rect SettingsScreen::volume_slider_rect() { return Rect{panel_rect().x + 30, panel_rect().y + 150, 380, 40}; }

Rect SettingsScreen::back_btn_rect() {
    Rect p = panel_rect();
    return Rect{p.centerx() - 60, p.bottom() - 55, 120, 40};
}

void SettingsScreen::handle_event(const Event& e) {
    switch (e.type) {
    case EventType::KeyDown:
        if (e.key == keys::ESCAPE) leave();
        break;
    case EventType::MouseDown:
        if (e.button == 1) left_press(Point{e.x, e.y});
        break;
    case EventType::MouseUp:
        if (e.button == 1 && dragging_volume_) {
            dragging_volume_ = false;
            // The drag's last value reaches the disk for good.
            needs_sync_ = true;
            request_save();
        }
        break;
    case EventType::MouseMotion:
        // Wherever the pointer goes, outside the slider and the panel too.
        if (dragging_volume_) update_volume_from_mouse(e.x);
        break;
    default:
        break;
    }
}

void SettingsScreen::left_press(Point p) {
    if (!panel_rect().collidepoint(p)) {
        leave();
    } else if (toggle_rect().collidepoint(p)) {
        // A stored value that is not true or false flips from what it counts as.
        settings_.set_trail(!settings_.trail_on());
        request_save();
    } else if (volume_slider_rect().collidepoint(p)) {
        dragging_volume_ = true;
        update_volume_from_mouse(p.x);
    } else if (back_btn_rect().collidepoint(p)) {
        leave();
    }
}

void SettingsScreen::update_volume_from_mouse(int x) {
    Rect s = volume_slider_rect();
    double ratio = static_cast<double>(x - s.x) / s.w;
    // At and past the ends the file gets the whole numbers 0 and 1.
    if (ratio <= 0.0) {
        settings_.set_music_volume(0);
    } else if (ratio >= 1.0) {
        settings_.set_music_volume(1);
    } else {
        settings_.set_music_volume(ratio);
    }
    app_.res.platform.music_set_volume(std::clamp(ratio, 0.0, 1.0));
    request_save();
}

void SettingsScreen::request_save() {
    // A drag brings many motion events a frame: the file gets the last of
    // them, once, before the frame ends.
    save_pending_ = true;
}

void SettingsScreen::write_pending() {
    if (!save_pending_) return;
    save_pending_ = false;
    // A disk sync costs about a frame on these machines, so while the volume
    // is dragged the file is replaced without one; the value the drag ends
    // on, and every other change, is synced.
    const Durability durability = dragging_volume_ ? Durability::Unsynced : Durability::Synced;
    // A file that cannot be written keeps its old content; the screen goes on
    // showing the new values.
    const WriteOutcome outcome = save_settings(settings_, durability).outcome;
    switch (outcome) {
    case WriteOutcome::Unchanged:
        // A drag past an end of the slider, or along its height, repeats what
        // the file already holds; a write left unsynced is synced once the
        // drag is over.
        if (needs_sync_ && !dragging_volume_ && sync_file(settings_.settings_file)) needs_sync_ = false;
        break;
    case WriteOutcome::Written:
        needs_sync_ = durability == Durability::Unsynced;
        break;
    case WriteOutcome::Exists:  // never, for a file written over
    case WriteOutcome::Failed:
        if (durability == Durability::Unsynced) needs_sync_ = true;
        break;
    }
    // Never silent: the screen says so until a later change is written.
    write_failed_ = outcome == WriteOutcome::Failed;
}

void SettingsScreen::update() { write_pending(); }

bool SettingsScreen::on_quit() {
    dragging_volume_ = false;
    if (needs_sync_) save_pending_ = true;
    write_pending();
    return true;
}

void SettingsScreen::leave() {
    // This screen gets no update once it is replaced.
    dragging_volume_ = false;
    if (needs_sync_) save_pending_ = true;
    write_pending();
    app_.scene = std::make_shared<MainMenu>(app_);
}

void SettingsScreen::draw(Surface& screen) {
    BitmapFont& font = app_.res.font;
    backdrop_.draw(screen);

    Rect panel = panel_rect();
    draw_panel(screen, panel, DIALOG_FILL, ACCENT, 2, 18);
    font.draw_text(screen, "Settings", 32, WHITE, panel.centerx(), panel.y + 42);
    Point pointer = app_.res.platform.pointer();

    Rect toggle = toggle_rect();
    draw_button(screen, toggle, PUSH_BUTTON, button_state(false, toggle.collidepoint(pointer)));
    bool trail_on = settings_.trail_on();
    int knob_x = toggle.x + 20 + (trail_on ? 50 : 0);
    draw_rect(screen, Rect{knob_x, toggle.centery() - 13, 50, 26}, trail_on ? SWITCH_ON : SWITCH_OFF, 0, 13);
    font.draw_text(screen, "Wave Trail", 16, WHITE, toggle.x + 90, toggle.centery(), Anchor::MidLeft);
    font.draw_text(screen, trail_on ? "ON" : "OFF", 14, trail_on ? SWITCH_ON : DIM, toggle.right() - 30,
                   toggle.centery(), Anchor::MidRight);

    // The label's middle lies on the slider's top edge; the slider covers its
    // lower half.
    Rect slider = volume_slider_rect();
    font.draw_text(screen, "Music Volume", 16, WHITE, slider.x, slider.y, Anchor::MidLeft);
    // A stored volume of another type or out of range shows as the play-test
    // plays it.
    double volume = settings_.music_volume();
    draw_slider(screen, slider, static_cast<int>(slider.w * volume), SWITCH_ON, dragging_volume_);
    draw_text_sys(app_.res.system_font, screen, std::to_string(static_cast<int>(volume * 100)) + "%", 14, WHITE,
                  slider.right() + 30, slider.centery(), Anchor::MidLeft);

    Rect back = back_btn_rect();
    draw_button(screen, back, PUSH_BUTTON, button_state(false, back.collidepoint(pointer)));
    font.draw_text(screen, "Back", 16, WHITE, back.centerx(), back.centery());

    font.draw_text(screen, "ESC \u2014 cancel", 14, DIM, panel.centerx(), panel.bottom() + 20);
    if (write_failed_) {
        draw_text_sys(app_.res.system_font, screen, "Could not write settings.json; the change is not saved", 14, RED,
                      panel.centerx(), panel.bottom() + 48);
    }
}

std::vector<SceneControl> SettingsScreen::controls() const {
    return {{toggle_rect(), 3}, {volume_slider_rect(), 3}, {back_btn_rect(), 3}, {panel_rect(), 3}};
}
