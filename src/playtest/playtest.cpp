#include "playtest/playtest.hpp"

#include <utility>

#include "playtest/sim/play_control.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/music_path.hpp"
#include "storage/settings/settings.hpp"

namespace {

// A missing level (which no screen hands over) plays as an empty one.
OpenLevelRef or_empty(OpenLevelRef level) {
    return level ? level : OpenLevel::without_file(std::make_shared<LevelData>());
}

}  // namespace

Playtest::Playtest(App& app, OpenLevelRef level, std::shared_ptr<Scene> return_editor)
    : app_(app), level_(or_empty(std::move(level))), return_editor_(std::move(return_editor)), sim_(data()) {
    // sim_ has built the play world, put the player at the start without
    // music, set the camera and the controls and placed the end wall; none of
    // these reads anything the later steps set.
    music_file_ = level_music_file(data());
    // The player pictures, then the background and the floor tile, before
    // the settings are read.
    view_ = PlaytestView(app_, data());
    const UserSettings settings = read_settings(app_.res.paths.settings_file());
    wave_trail_enabled_ = settings.trail_on();
    music_volume_ = settings.music_volume();
    // Last: the music starts once the scene is complete.
    start_music();
}

void Playtest::handle_event(const Event& e) {
    const auto control = play_control(e);
    if (help_.handle(e)) {
        // Letting go of the jump control still counts, so that it is not
        // held on when play goes on.
        if (control == PlayControl::Release) controls_.add(*control);
        return;
    }
    if (!control) return;
    switch (*control) {
    case PlayControl::Leave:
        // In every state; nothing is saved.
        hand_back();
        break;
    case PlayControl::Press:
    case PlayControl::Release: controls_.add(*control); break;
    }
}

void Playtest::update() {
    if (help_.shown()) return;
    switch (sim_.play_frame(std::exchange(controls_, {}))) {
    case FrameOutcome::Restarted: start_music(); break;
    case FrameOutcome::Finished: hand_back(); break;
    case FrameOutcome::Continue: break;
    }
}

void Playtest::draw(Surface& screen) {
    view_.draw(screen, sim_, wave_trail_enabled_, app_.res.font);
    help_.draw(screen, app_.res.system_font);
}

void Playtest::start_from(const PlaytestSim& at) {
    sim_ = at;
    sim_.jump_held = false;
    sim_.jump_pressed = false;
    sim_.restart_here();
}

bool Playtest::on_quit() {
    if (!return_editor_ || return_editor_->on_quit()) return true;
    // The editor says why the program stays; it must be on the screen.
    hand_back();
    return false;
}

void Playtest::start_music() {
    // The level file names the music and may come from anyone: only a plain
    // name of a regular file inside the music folder plays, for opening a
    // FIFO or a device would block the program for good. Every failure is
    // silence.
    const auto file = playable_music_path(app_.res.paths.music_dir(), music_file_);
    if (!file) return;
    app_.res.platform.music_load(*file);
    app_.res.platform.music_set_volume(music_volume_);
    app_.res.platform.music_play_looping();
}

void Playtest::hand_back() {
    app_.res.platform.music_stop();
    // The caller holds this scene until its call returns.
    app_.scene = return_editor_;
}
