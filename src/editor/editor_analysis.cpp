// The editor's side of the live analysis: R shows it over the grid and keeps
// it shown in the settings file, every frame hands the level over as edited
// while it shows, and T plays from the view, in the state the analysed run
// has there.
#include <memory>

#include "app/navigation.hpp"
#include "editor/analysis_worker.hpp"
#include "editor/level_editor.hpp"
#include "playtest/solver/level_analysis.hpp"
#include "storage/settings/settings.hpp"

using namespace editor_layout;

LevelEditor::~LevelEditor() = default;

void LevelEditor::toggle_analysis() {
    show_analysis(!analysis_shown_);
    // A failed write costs only the choice at the next start: nothing to tell.
    save_editor_analysis_shown(app_.res.paths.settings_file(), analysis_shown_);
}

void LevelEditor::show_analysis(bool shown) {
    analysis_shown_ = shown;
    if (shown) return;
    // Hidden, it costs nothing: the work in hand stops, and showing it
    // again hands the level over afresh.
    if (analysis_) analysis_->cancel();
    analysis_asked_.reset();
}

void LevelEditor::keep_analysis_in_step() {
    if (!analysis_shown_) return;
    if (!analysis_) analysis_ = std::make_unique<AnalysisWorker>();
    // Only the objects are played: a new name is no new level to analyse.
    const std::uint64_t revision = level_->revision_of(LevelPart::Objects);
    if (analysis_asked_ == revision) return;
    analysis_asked_ = revision;
    const int first = floor_div(camera_x_, CELL);
    const int last = floor_div(screen_to_world({WIDTH - 1, 0}).x, CELL);
    analysis_->ask(revision, std::make_shared<const LevelData>(level_->document()), first, last);
    if (app_.res.platform.replays_exactly()) analysis_->wait_until_idle();
}

bool LevelEditor::analysis_drawn_changed() const {
    if (!analysis_shown_ || !analysis_) return false;
    const ShownAnalysis shown = analysis_->shown();
    return shown.analysis != drawn_analysis_ || shown.unsettled_from_column != drawn_unsettled_from_;
}

void LevelEditor::test_from_view() {
    if (!app_.screens || !app_.screens->playtest_from) return;
    // Saved first as for Space; taking an outside edit changes the level.
    if (!take_outside_edit()) save();
    // The analysed run is the way to the view when it is of this very level.
    const std::vector<ScriptedEvent>* run = nullptr;
    ShownAnalysis shown;
    if (analysis_) shown = analysis_->shown();
    if (shown.analysis && shown.revision == level_->revision_of(LevelPart::Objects))
        run = &shown.analysis->result.events;
    const ColumnLeadIn start = start_before_column(level_->document(), floor_div(camera_x_, CELL), run);
    app_.scene = app_.screens->playtest_from(app_, level_, shared_from_this(), start.sim);
}
