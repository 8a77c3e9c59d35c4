#include "editor/level_settings.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/widgets.hpp"
#include "editor/level_settings_layout.hpp"
#include "storage/music_path.hpp"

using namespace level_settings_layout;

namespace {

constexpr std::array<int, 3> DEFAULT_BG{50, 50, 80};
constexpr std::array<int, 3> DEFAULT_GROUND{60, 80, 140};

// The level's settings map, or nullptr when it has none (or something else
// stands under that name).
const LevelData* settings_of(const LevelData& doc) {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("settings");
    return it != doc.end() && it->is_object() ? &*it : nullptr;
}

const LevelData* member(const LevelData* map, const char* key) {
    if (!map) return nullptr;
    auto it = map->find(key);
    return it != map->end() ? &*it : nullptr;
}

std::optional<int> channel(const LevelData& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= 255) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= 0 && i <= 255) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Three whole numbers 0-255, or nothing.
std::optional<std::array<int, 3>> as_rgb(const LevelData& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    std::array<int, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto c = channel(v[i]);
        if (!c) return std::nullopt;
        rgb[i] = *c;
    }
    return rgb;
}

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
        if (!name.ends_with(".mp3") && !name.ends_with(".ogg")) continue;
        if (playable_music_path(dir, name)) names.push_back(std::move(name));
    }
    // Byte order of UTF-8 text is the order of its code points.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

LevelSettings::LevelSettings(App& app, std::filesystem::path path, LevelDataRef data,
                             std::shared_ptr<Scene> return_editor, std::function<void()> on_written)
    : app_(app),
      path_(std::move(path)),
      data_(data ? std::move(data) : new_default_level()),
      return_editor_(std::move(return_editor)),
      on_written_(std::move(on_written)),
      backdrop_(menu_background(app_.res), 120),
      music_files_(list_music_files(app_.res.paths.music_dir())) {
    const LevelData* settings = settings_of(*data_);
    auto read_color = [&](const char* key, Rgb fallback) {
        const LevelData* stored = member(settings, key);
        if (!stored) return ChosenColor{fallback, true};
        if (auto rgb = as_rgb(*stored)) return ChosenColor{*rgb, true};
        return ChosenColor{fallback, false};
    };
    bg_color_ = read_color("bg_color", DEFAULT_BG);
    ground_color_ = read_color("ground_color", DEFAULT_GROUND);
    if (const LevelData* music = member(settings, "music")) {
        if (music->is_string()) {
            music_file_ = music->get<std::string>();
        } else {
            write_music_ = false;
        }
    }
    auto found = std::find(music_files_.begin(), music_files_.end(), music_file_);
    if (!music_file_.empty() && found != music_files_.end()) {
        selected_music_idx_ = static_cast<int>(found - music_files_.begin());
    }
}

void LevelSettings::handle_event(const Event& e) {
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
    LevelData& doc = *data_;
    // The document stays as the editor left it unless the file is written,
    // so that Escape after a failed Save still changes nothing.
    std::optional<LevelData> old_settings;
    bool had_settings = false;
    bool written = false;
    if (doc.is_object()) {
        try {
            if (auto it = doc.find("settings"); it != doc.end()) {
                old_settings = *it;
                had_settings = true;
            }
            LevelData& settings = doc["settings"];
            if (!settings.is_object()) settings = LevelData::object();
            if (bg_color_.write) settings["bg_color"] = bg_color_.rgb;
            if (ground_color_.write) settings["ground_color"] = ground_color_.rgb;
            if (write_music_) settings["music"] = music_file_;
            written = save_level(path_, doc);
            if (!written) {
                if (had_settings) {
                    doc["settings"] = std::move(*old_settings);
                } else {
                    doc.erase("settings");
                }
            }
        } catch (const std::exception&) {
            written = false;
        }
    }
    save_failed_ = !written;
    if (!written) return;
    if (on_written_) on_written_();
    leave();
}

void LevelSettings::leave() {
    // The caller holds this scene until its call returns.
    app_.scene = return_editor_;
}

void LevelSettings::on_quit() {
    if (return_editor_) return_editor_->on_quit();
}
