#include "playtest/solver/level_analysis.hpp"

#include <limits>
#include <utility>

std::optional<LevelAnalysis> LevelAnalyser::analyse(const LevelData& level, const AnalysisRequest& request) {
    SolveLimits limits;
    if (request.keep_going) limits.progress = [&](const SearchProgress&) { return request.keep_going(); };
    LevelAnalysis analysis;
    analysis.result = solve_level(level, limits);
    if (analysis.result.outcome == SolveOutcome::Cancelled) return std::nullopt;
    if (analysis.result.outcome == SolveOutcome::Completed)
        analysis.windows = press_windows(level, analysis.result.events, 1);
    analysis.route = route_of(level, analysis.result.events);
    analysis.route.deaths = analysis.result.deaths;
    analysis.analysed_to_column = std::numeric_limits<int>::max();
    analysis.finished = true;
    if (request.on_view_ready) request.on_view_ready(analysis);
    return analysis;
}
