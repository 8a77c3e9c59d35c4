#include "editor/level_settings.hpp"

#include <algorithm>
#include <system_error>

#include "app/widgets.hpp"
#include "editor/level_settings_layout.hpp"
#include "storage/level/open_level.hpp"
#include "storage/level/music_path.hpp"

using namespace level_settings_layout;

namespace {

// The names in the music folder that end in ".mp3" or ".ogg", case and all,
// and that the play-test would play (a folder, a FIFO or a link to nothing
// of such a name is not offered), in the order of their character codes;
// none when the folder is missing.
std::vector<std::string> list_music_files(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (is_music_file(dir, name)) names.push_back(std::move(name));
    }
    // Byte order of UTF-8 text is the order of its code points.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

LevelSettings::LevelSettings(App& app, OpenLevelRef level, std::shared_ptr<Scene> return_editor)
    : app_(app),
      level_(level ? std::move(level) : OpenLevel::without_file(nullptr)),
      return_editor_(std::move(return_editor)),
      backdrop_(menu_background(app_.res), 120),
      music_files_(list_music_files(app_.res.paths.music_dir())) {
    // A stored value that is no colour (or no text) stays in the file until
    // the user chooses one.
    auto read_color = [&](LevelColour which, Rgb fallback) {
        const StoredColour stored = stored_level_colour(level_->document(), which);
        if (!stored.present) return ChosenColor{fallback, true};
        if (stored.rgb) return ChosenColor{*stored.rgb, true};
        return ChosenColor{fallback, false};
    };
    bg_color_ = read_color(LevelColour::Background, rgb_of(LEVEL_DEFAULT_BACKGROUND));
    ground_color_ = read_color(LevelColour::Ground, rgb_of(LEVEL_DEFAULT_GROUND));
    const StoredMusic music = stored_level_music(level_->document());
    if (music.name) {
        music_file_ = *music.name;
    } else if (music.present) {
        write_music_ = false;
    }
    auto found = std::find(music_files_.begin(), music_files_.end(), music_file_);
    if (!music_file_.empty() && found != music_files_.end()) {
        selected_music_idx_ = static_cast<int>(found - music_files_.begin());
    }
}

void LevelSettings::handle_event(const Event& e) {
    if (help_.handle(e)) return;
    switch (e.type) {
    case EventType::KeyDown:
        key_down(e.key);
        break;
    case EventType::MouseDown:
        if (e.button == 1) left_press(Point{e.x, e.y});
        break;
    case EventType::MouseMotion:
        pointer_motion(Point{e.x, e.y});
        break;
    case EventType::MouseWheel:
        if (tab_ == Tab::Music) {
            scroll_ = wheel_scrolled(scroll_, e.wheel_y, WHEEL_STEP,
                                     max_music_scroll(static_cast<int>(music_files_.size())));
        }
        break;
    default:
        break;
    }
}

void LevelSettings::key_down(Keycode key) {
    if (key == keys::ESCAPE) {
        leave();
        return;
    }
    if (key == keys::RETURN) {
        save();
        return;
    }
    if (editing()) {
        if (key == keys::TAB) color_component_ = (color_component_ + 1) % 3;
        if (key == keys::LEFT) adjust_color(-5);
        if (key == keys::RIGHT) adjust_color(5);
        return;
    }
    if (tab_ == Tab::Music) {
        int count = static_cast<int>(music_files_.size());
        if (key == keys::UP && selected_music_idx_ > 0) {
            select_music(selected_music_idx_ - 1);
            scroll_to_selected();
        } else if (key == keys::DOWN && selected_music_idx_ < count - 1) {
            select_music(selected_music_idx_ + 1);
            scroll_to_selected();
        }
    }
}

void LevelSettings::left_press(Point p) {
    if (!panel_rect().collidepoint(p)) {
        leave();
        return;
    }
    if (tab_colors_rect().collidepoint(p) || tab_music_rect().collidepoint(p)) {
        tab_ = tab_colors_rect().collidepoint(p) ? Tab::Colors : Tab::Music;
        editing_bg_ = false;
        editing_ground_ = false;
        return;
    }
    if (tab_ == Tab::Colors ? press_in_colors_tab(p) : press_in_music_tab(p)) return;
    if (save_btn_rect().collidepoint(p)) save();
    // Anywhere else in the panel nothing happens; the edited colour stays.
}

bool LevelSettings::press_in_colors_tab(Point p) {
    if (bg_color_rect().collidepoint(p) || ground_color_rect().collidepoint(p)) {
        editing_bg_ = bg_color_rect().collidepoint(p);
        editing_ground_ = !editing_bg_;
        color_component_ = 0;
        return true;
    }
    if (!editing()) return false;
    for (int c = 0; c < 3; ++c) {
        if (color_slider_rect(c, editing_bg_).collidepoint(p)) {
            color_component_ = c;
            update_color_from_mouse(p.x);
            return true;
        }
    }
    return false;
}

bool LevelSettings::press_in_music_tab(Point p) {
    // Items reach past the list and are hit where they are drawn, over the
    // Save button too.
    for (int i = 0; i < static_cast<int>(music_files_.size()); ++i) {
        Rect item = music_item_rect(i, scroll_);
        if (music_item_in_list(item) && item.collidepoint(p)) {
            select_music(i);
            return true;
        }
    }
    return false;
}

void LevelSettings::pointer_motion(Point p) {
    // The buttons as they are now, not as the event reported them.
    if (!app_.res.platform.buttons().left || !editing()) return;
    for (int c = 0; c < 3; ++c) {
        if (color_slider_rect(c, editing_bg_).collidepoint(p)) {
            color_component_ = c;
            update_color_from_mouse(p.x);
            return;
        }
    }
}

void LevelSettings::adjust_color(int delta) {
    ChosenColor& color = edited_color();
    int& value = color.rgb[static_cast<std::size_t>(color_component_)];
    value = std::clamp(value + delta, 0, 255);
    color.write = true;
}

void LevelSettings::update_color_from_mouse(int x) {
    // Sliders are only consulted for pointers inside them, so the pointer
    // reaches 254 at most; 255 needs the Right key.
    ChosenColor& color = edited_color();
    color.rgb[static_cast<std::size_t>(color_component_)] =
        slider_value(x, color_slider_rect(color_component_, editing_bg_), 255);
    color.write = true;
}

void LevelSettings::select_music(int index) {
    selected_music_idx_ = index;
    music_file_ = music_files_[static_cast<std::size_t>(index)];
    write_music_ = true;
}

void LevelSettings::scroll_to_selected() {
    if (selected_music_idx_ < 0) return;
    scroll_ = level_settings_layout::scroll_to_selected(selected_music_idx_, static_cast<int>(music_files_.size()));
}

void LevelSettings::save() {
    LevelSettingsChange change;
    if (bg_color_.write) change.bg_color = bg_color_.rgb;
    if (ground_color_.write) change.ground_color = ground_color_.rgb;
    if (write_music_) change.music = music_file_;
    // The document stays as the editor left it unless the file is written,
    // so that Escape after a failed Save still changes nothing.
    save_failed_ = !level_->save_settings(change);
    if (save_failed_) return;
    leave();
}

void LevelSettings::leave() {
    // The caller holds this scene until its call returns.
    app_.scene = return_editor_;
}

bool LevelSettings::on_quit() {
    if (!return_editor_ || return_editor_->on_quit()) return true;
    // The editor says why the program stays; it must be on the screen.
    leave();
    return false;
}

std::vector<SceneControl> LevelSettings::controls() const {
    using namespace level_settings_layout;
    // The ground colour's three sliders, a row each.
    const Rect first = color_slider_rect(0, false);
    const int pitch = color_slider_rect(1, false).y - first.y;
    const Rect ground_sliders{first.x, first.y, first.w, 3 * pitch};
    return {{tab_colors_rect(), 2},  {tab_music_rect(), 2},  {bg_color_rect(), 2},
            {ground_color_rect(), 2}, {color_slider_rect(0, true), 2}, {ground_sliders, 2},
            {music_list_rect(), 2},  {save_btn_rect(), 2},   {panel_rect(), 2}};
}
