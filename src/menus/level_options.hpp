#pragma once

#include <memory>
#include <string>

#include "app/help_overlay.hpp"
#include "app/app.hpp"
#include "app/menu_backdrop.hpp"
#include "app/text_field.hpp"
#include "app/widgets.hpp"
#include "media/rect.hpp"
#include "menus/level_list.hpp"

// What to do with one level: rename it, edit it or delete it.
class LevelOptions : public Scene {
public:
    LevelOptions(App& app, std::shared_ptr<LevelEntry> entry);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "level-options";
    std::string_view name() const override { return NAME; }
    std::vector<SceneControl> controls() const override;

    static Rect panel_rect();
    static Rect name_box_rect();
    static Rect editor_btn_rect();
    static Rect delete_btn_rect();

    // The name as typed so far, and whether keys go to it.
    const TextField& name_box() const { return name_; }
    bool confirm_delete() const { return confirm_delete_; }
    // Whether the last write at the end of a name edit failed.
    bool save_failed() const { return save_failed_; }
    // Whether a write found the level's file gone.
    bool level_gone() const { return level_gone_; }
    // Why the last Delete left the level in place; empty when none did.
    const std::string& delete_problem() const { return delete_problem_; }

private:
    void key_down(const Event& e);
    void click(Point p);
    bool up_to_date_with_file();
    void store_name();
    void go_editor();
    void delete_level();

    App& app_;
    std::shared_ptr<LevelEntry> entry_;
    MenuBackdrop bg_;
    HoverImage btn_editor_;
    HoverImage btn_delete_;
    TextField name_;
    // The name the file held when this screen last read or wrote it: the box
    // holding anything else means the user typed a new one.
    std::string file_name_;
    bool confirm_delete_ = false;
    bool level_gone_ = false;
    bool save_failed_ = false;
    std::string delete_problem_;
    HelpOverlay help_{"level-options"};  // F1
};
