#pragma once

#include <memory>
#include <string>

#include "app/app.hpp"
#include "app/help_overlay.hpp"
#include "playtest/playtest_view.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "storage/level/open_level.hpp"

// The screen in which a level is played: it feeds the jump control to the
// simulation, runs one frame of it per update, plays the level's music and
// hands control back to the editor it came from. F1 pauses it under the
// list of its controls.
class Playtest : public Scene {
public:
    Playtest(App& app, OpenLevelRef level, std::shared_ptr<Scene> return_editor);

    void handle_event(const Event& e) override;
    void update() override;
    void draw(Surface& screen) override;
    // The editor it returns to keeps its unsaved work.
    bool on_quit() override;
    // The screen's name in traces and the storm's checks.
    static constexpr std::string_view NAME = "playtest";
    std::string_view name() const override { return NAME; }

    // Plays on from the moment of a run of this level, with the jump control
    // up, and restarts there after every death.
    void start_from(const PlaytestSim& at);

    // What drawing and the tools read.
    const PlaytestSim& sim() const { return sim_; }
    // The controls gathered from this frame's events so far.
    const FrameControls& frame_controls() const { return controls_; }
    const LevelData& data() const { return level_->document(); }
    bool wave_trail_enabled() const { return wave_trail_enabled_; }

private:
    void start_music();
    void hand_back();

    App& app_;
    OpenLevelRef level_;
    std::shared_ptr<Scene> return_editor_;
    PlaytestSim sim_;
    // This frame's controls so far, handed to the simulation at its update.
    FrameControls controls_;
    std::string music_file_;
    PlaytestView view_;
    bool wave_trail_enabled_ = true;
    double music_volume_ = 0.5;
    // F1: the controls over the play, which stands still while they show.
    HelpOverlay help_{NAME};
};
