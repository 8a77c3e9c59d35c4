#pragma once

#include "app/app.hpp"
#include "app/menu_backdrop.hpp"
#include "storage/settings/settings.hpp"

// The user settings: the wave trail and the music volume. Every change goes
// to settings.json and a volume change to the music player at once.
class SettingsScreen : public Scene {
public:
    SettingsScreen(App& app);

    void handle_event(const Event& e) override;
    // Writes the changes of the frame's events, once.
    void update() override;
    void draw(Surface& screen) override;
    bool on_quit() override;
    std::string_view name() const override { return "settings"; }
    std::vector<SceneControl> controls() const override;

    // Where the panel and its controls are.
    static Rect panel_rect();
    static Rect toggle_rect();
    static Rect volume_slider_rect();
    static Rect back_btn_rect();

private:
    void left_press(Point p);
    void update_volume_from_mouse(int x);
    // Asks for the file to be written; write_pending does it.
    void request_save();
    void write_pending();
    void leave();

    App& app_;
    MenuBackdrop backdrop_;
    // The whole record as read, every key kept; the two settings stay as
    // stored, whatever their type, until the user changes them.
    UserSettings settings_;
    bool dragging_volume_ = false;
    bool save_pending_ = false;
    // A write made without a disk sync during a drag; the next write syncs.
    bool needs_sync_ = false;
    // The last write of the file failed (a read-only file, a full disk, a
    // link to anything but a regular file).
    bool write_failed_ = false;
};
