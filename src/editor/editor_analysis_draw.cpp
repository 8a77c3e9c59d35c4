// The analysis over the grid, drawn over the objects at every zoom: the
// run's path, each press as a dot coloured by its timing window, where the
// searched runs died, the level's end, a column number every few columns
// along the top and one line of what the analysis found. What lies in
// columns not analysed since the last edit is greyed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/analysis_worker.hpp"
#include "editor/editor_colors.hpp"
#include "editor/level_editor.hpp"
#include "media/draw.hpp"
#include "playtest/solver/solve_report.hpp"
#include "playtest/solver/window_bands.hpp"

using namespace editor_layout;

namespace {

// The canvas's pixels for world points, at one zoom, the canvas's corner at 0, 0.
struct CanvasMap {
    int camera_x;
    int per_px;  // world pixels a screen pixel

    double x(double wx) const { return (wx - camera_x) / per_px; }
    double y(double wy) const { return FLOOR_SCREEN_Y - TOPBAR_H + (wy - FLOOR_GY * CELL) / per_px; }
    double world_x(double cx) const { return camera_x + cx * per_px; }
};

std::string frames_text(long long frames) {
    return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

// "completes at frame 612 (10.2 s) with 9 presses; tightest: press 3 at
// column 48, 1 frame; estimate: 2.6 attempts (timing spread 2 frames)", or
// where every run ends. The room counted is a player's: the later presses
// free.
std::string summary_line(const LevelAnalysis& a) {
    const SolveResult& r = a.result;
    switch (r.outcome) {
    case SolveOutcome::Completed: {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(r.frame) / FPS);
        std::string line = "completes at frame " + std::to_string(r.frame) + " (" + seconds + " s) with " +
                           std::to_string(r.presses) + (r.presses == 1 ? " press" : " presses");
        const auto tightest = std::min_element(a.windows.begin(), a.windows.end(),
                                               [](const PressWindow& x, const PressWindow& y) {
                                                   return x.free_width() < y.free_width();
                                               });
        if (tightest != a.windows.end())
            line += "; tightest: press " + std::to_string(tightest->number) + " at column " +
                    std::to_string(tightest->column) + ", " + frames_text(tightest->free_width()) + "; " +
                    attempts_line(a.windows, DEFAULT_TIMING_SPREAD);
        return line;
    }
    case SolveOutcome::NoWayThrough:
        return "no way through: every run ends by column " + std::to_string(r.furthest_column);
    case SolveOutcome::OutOfFrames:
        return r.passed_end_wall ? "no way through: the runs pass the end wall without touching it"
                                 : "no end found within " + frames_text(r.frame) + ": runs still going at column " +
                                       std::to_string(r.furthest_column);
    case SolveOutcome::ReachedColumn:
    case SolveOutcome::Cancelled: break;
    }
    return "analysing";
}

}  // namespace

void LevelEditor::draw_analysis(Surface& screen) {
    if (!analysis_shown_) return;
    const ShownAnalysis shown = analysis_ ? analysis_->shown() : ShownAnalysis{};
    drawn_analysis_ = shown.analysis;
    drawn_unsettled_from_ = shown.unsettled_from_column;
    const Rect area = canvas_rect();
    Surface canvas = screen.subsurface(area);
    const CanvasMap map{camera_x_, CELL / cell_px()};
    const double left_wx = map.world_x(-CELL), right_wx = map.world_x(area.w + CELL);
    const int dot = std::max(3, cell_px() / 12);
    // Marks in columns not analysed for the level as it is now are greyed.
    const double unsettled_wx = !shown.analysis ? left_wx
                                : shown.unsettled_from_column == INT_MAX
                                    ? right_wx + 1
                                    : static_cast<double>(shown.unsettled_from_column) * CELL;
    const auto settled = [&](double wx) { return wx < unsettled_wx; };

    if (const LevelAnalysis* a = shown.analysis.get()) {
        const Route& route = a->route;
        if (a->result.outcome == SolveOutcome::NoWayThrough) {
            const double wx = static_cast<double>(a->result.furthest_column) * CELL;
            if (settled(wx))
                blend_fill(canvas, Rect{static_cast<int>(std::floor(map.x(wx))), 0, cell_px(), area.h},
                           EDITOR_FURTHEST);
        }
        // Deaths come by x, the path and the presses as the player went,
        // onward: only the stretch on screen is drawn.
        long long most = 1;
        for (const DeathSpot& d : route.deaths) most = std::max(most, d.runs);
        const auto first_death = std::partition_point(route.deaths.begin(), route.deaths.end(),
                                                      [&](const DeathSpot& d) { return d.x < left_wx; });
        const int spot = std::max(2, DEATH_SPOT_PX / map.per_px);
        for (auto d = first_death; d != route.deaths.end() && d->x <= right_wx && settled(d->x); ++d) {
            const double strength = std::log1p(static_cast<double>(d->runs)) / std::log1p(static_cast<double>(most));
            const int alpha = 60 + static_cast<int>(std::lround(180 * strength));
            blend_fill(canvas,
                       Rect{static_cast<int>(std::floor(map.x(d->x))), static_cast<int>(std::floor(map.y(d->y))), spot,
                            spot},
                       EDITOR_RUN_DEATH.with_alpha(alpha));
        }
        const auto first_point = std::partition_point(route.path.begin(), route.path.end(),
                                                      [&](const Route::Point& p) { return p.x < left_wx; });
        for (auto p = first_point == route.path.begin() ? first_point : first_point - 1;
             p + 1 < route.path.end() && p->x <= right_wx; ++p)
            draw_line(canvas, map.x(p->x), map.y(p->y), map.x((p + 1)->x), map.y((p + 1)->y),
                      settled((p + 1)->x) ? EDITOR_RUN_PATH : EDITOR_UNSETTLED, 2);
        for (std::size_t i = 0; i < route.presses.size(); ++i) {
            const Route::Point& at = route.presses[i].at;
            if (at.x < left_wx || at.x > right_wx) continue;
            const std::optional<long long> window = route.presses[i].window;
            draw_circle(canvas, map.x(at.x), map.y(at.y), dot + 1, Color{0, 0, 0});
            draw_circle(canvas, map.x(at.x), map.y(at.y), dot, settled(at.x) ? window_colour(window) : EDITOR_UNSETTLED);
        }
        if (shown.end_wall_x >= left_wx && shown.end_wall_x <= right_wx)
            draw_rect(canvas, Rect{static_cast<int>(std::floor(map.x(shown.end_wall_x))), 0, 3, area.h},
                      settled(shown.end_wall_x) ? ACCENT : EDITOR_UNSETTLED);
    }

    // The numbers' band: grey under the columns not analysed yet.
    const int unsettled_x = static_cast<int>(std::clamp(std::floor(map.x(unsettled_wx)), 0.0, static_cast<double>(area.w)));
    if (unsettled_x < area.w) canvas.fill(EDITOR_UNSETTLED, Rect{unsettled_x, 0, area.w - unsettled_x, 4});

    // A number every five columns, every ten when the cells are small.
    const int every = cell_px() >= CELL / 2 ? 5 : 10;
    const int first_col = floor_div(camera_x_, CELL);
    for (int col = first_col - floor_mod(first_col, every); map.x(col * static_cast<double>(CELL)) < area.w;
         col += every) {
        const double x = map.x(col * static_cast<double>(CELL));
        if (x < 0) continue;
        draw_line(canvas, x, 0, x, 5, EDITOR_COLUMN_NUMBER);
        const Surface& label = pics_.sys_text(app_.res.system_font, std::to_string(col), 11, EDITOR_COLUMN_NUMBER);
        canvas.blit(label, static_cast<int>(x) + 3, 1);
    }

    std::string line = shown.analysis ? summary_line(*shown.analysis) : "analysing";
    if (shown.analysis && shown.unsettled_from_column != INT_MAX)
        line += "  (analysing from column " + std::to_string(shown.unsettled_from_column) + ")";
    const Surface& text = pics_.sys_text(app_.res.system_font, line, 13, WHITE);
    blend_fill(canvas, Rect{4, 16, text.width() + 12, text.height() + 6}, EDITOR_ANALYSIS_BACKING);
    canvas.blit(text, 10, 19);
}
