#include "playtest/playtest.hpp"

#include "storage/level_document.hpp"
#include "storage/music_path.hpp"
#include "storage/settings.hpp"

namespace {

// A missing document (which no screen hands over) plays as an empty level.
LevelDataRef or_empty(LevelDataRef data) { return data ? data : std::make_shared<LevelData>(); }

bool is_jump_key(Keycode k) { return k == keys::SPACE || k == keys::UP; }

}  // namespace

Playtest::Playtest(App& app, const std::filesystem::path&, LevelDataRef data, std::shared_ptr<Scene> return_editor)
    : app_(app), data_(or_empty(std::move(data))), return_editor_(std::move(return_editor)), sim_(*data_) {
    // sim_ has built the play world, put the player at the start without
    // music, set the camera and the controls and placed the end wall; none of
    // these reads anything the later steps set.
    music_file_ = level_music_file(*data_);
    // The player pictures, then the background and the floor tile, before
    // the settings are read.
    view_ = PlaytestView(app_, *data_);
    try {
        UserSettings settings = read_settings(app_.res.paths.settings_file());
        wave_trail_enabled_ = settings.trail_on();
        music_volume_ = music_volume_setting(settings.music_volume);
    } catch (const std::exception&) {
        wave_trail_enabled_ = true;
        music_volume_ = 0.5;
    }
    // Last: the music starts once the scene is complete.
    start_music();
}

void Playtest::handle_event(const Event& e) {
    switch (e.type) {
    case EventType::KeyDown:
        if (e.key == keys::ESCAPE) {
            // In every state; nothing is saved.
            hand_back();
        } else if (is_jump_key(e.key)) {
            // Every key-down counts as a press, repeats included.
            sim_.press();
        }
        break;
    case EventType::KeyUp:
        if (is_jump_key(e.key)) sim_.release();
        break;
    case EventType::MouseDown:
        if (e.button == 1) sim_.press();
        break;
    case EventType::MouseUp:
        // The three controls share one flag: releasing one releases all.
        if (e.button == 1) sim_.release();
        break;
    default:
        break;
    }
}

void Playtest::update() {
    switch (sim_.update()) {
    case FrameOutcome::Restarted: start_music(); break;
    case FrameOutcome::Finished: hand_back(); break;
    case FrameOutcome::Continue: break;
    }
}

void Playtest::on_quit() {
    if (return_editor_) return_editor_->on_quit();
}

void Playtest::start_music() {
    // The level file names the music and may come from anyone: only a plain
    // name of a regular file inside the music folder plays, for opening a
    // FIFO or a device would block the program for good. Every failure is
    // silence.
    try {
        const auto file = playable_music_path(app_.res.paths.music_dir(), music_file_);
        if (!file) return;
        app_.res.platform.music_load(*file);
        app_.res.platform.music_set_volume(music_volume_);
        app_.res.platform.music_play_looping();
    } catch (const std::exception&) {
        // Music that cannot be played is silence.
    }
}

void Playtest::stop_music() {
    try {
        app_.res.platform.music_stop();
    } catch (const std::exception&) {
        // Stopping never fails the hand-back.
    }
}

void Playtest::hand_back() {
    stop_music();
    // The caller holds this scene until its call returns.
    app_.scene = return_editor_;
}
