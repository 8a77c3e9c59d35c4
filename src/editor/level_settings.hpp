#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/help_overlay.hpp"
#include "app/app.hpp"
#include "app/menu_backdrop.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/open_level.hpp"

// A level's colours and music, chosen over the editor it returns to. The
// choices are the screen's own until Save or Return writes them into the
// document and the file; Escape or a press outside the panel drops them.
class LevelSettings : public Scene {
public:
    LevelSettings(App& app, OpenLevelRef level, std::shared_ptr<Scene> return_editor);

    void handle_event(const Event& e) override;
    void draw(Surface& screen) override;
    // The editor underneath keeps what it must not lose.
    bool on_quit() override;
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "level-settings";
    std::string_view name() const override { return NAME; }
    std::vector<SceneControl> controls() const override;

private:
    enum class Tab { Colors, Music };

    // A colour the screen edits and whether Save writes it: a stored value
    // that is no colour is kept in the file until the user sets this one.
    struct ChosenColor {
        Rgb rgb;
        bool write = true;
    };

    void key_down(Keycode key);
    void left_press(Point p);
    bool press_in_colors_tab(Point p);
    bool press_in_music_tab(Point p);
    void pointer_motion(Point p);

    bool editing() const { return editing_bg_ || editing_ground_; }
    ChosenColor& edited_color() { return editing_bg_ ? bg_color_ : ground_color_; }
    void adjust_color(int delta);
    void update_color_from_mouse(int x);
    void select_music(int index);
    void scroll_to_selected();
    void save();
    void leave();

    void draw_tab(Surface& screen, Rect r, const char* label, bool active, Point pointer);
    void draw_color_choice(Surface& screen, const char* label, Rect swatch, const ChosenColor& color, bool editing,
                           bool editing_bg);
    void draw_music_list(Surface& screen, Point pointer);

    App& app_;
    OpenLevelRef level_;
    std::shared_ptr<Scene> return_editor_;
    MenuBackdrop backdrop_;
    std::vector<std::string> music_files_;

    ChosenColor bg_color_;
    ChosenColor ground_color_;
    std::string music_file_;
    // False while a stored "music" that is no text stands untouched.
    bool write_music_ = true;

    Tab tab_ = Tab::Colors;
    bool editing_bg_ = false;
    bool editing_ground_ = false;
    int color_component_ = 0;
    int selected_music_idx_ = -1;
    int scroll_ = 0;
    // Set by a Save whose file could not be written; the screen stays.
    bool save_failed_ = false;
    HelpOverlay help_{"level-settings"};  // F1
};
