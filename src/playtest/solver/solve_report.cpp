/*
 * Turns the solver's results into text: the outcome in one line, the input found as a script
 * headed by that line, a line for each press window, and an estimate of attempts. The outcome
 * decides which fields of the result are read, since the search fills in different ones for each
 * way of ending. The functions keep no state between calls.
 */
#include "playtest/solver/solve_report.hpp"

#include <cmath>

#include "text/human_figures.hpp"

namespace {

std::string killer_text(const Killer& k) {
    if (!k.has_cell) return "the " + k.id;
    return k.id + " (" + std::to_string(k.gx) + ", " + std::to_string(k.gy) + ")";
}

std::string presses_text(int presses) { return counted(presses, "press", "presses"); }


}  // namespace

std::string solve_outcome_text(const SolveResult& result) {
    switch (result.outcome) {
    case SolveOutcome::Completed:
        return "completed at frame " + std::to_string(result.frame) + " with " + presses_text(result.presses);
    case SolveOutcome::ReachedColumn:
        return "reaches column " + std::to_string(result.furthest_column) + " at frame " + std::to_string(result.frame);
    case SolveOutcome::OutOfFrames:
        // The search sets this only when no frame limit was given and covering twice the extent
        // takes fewer frames than passing the end wall.
        if (result.stopped_by_extent)
            return "the search stopped after " + counted(result.frame, "frame", "frames") + ", twice the level's extent of " + std::to_string(result.extent_columns) +
                   " columns (each empty stretch counted as at most " + std::to_string(MAX_COUNTED_GAP) +
                   "): runs are still going at column " + std::to_string(result.furthest_column);
        return "neither completes nor dies within " + counted(result.frame, "frame", "frames") + ": " +
               (result.passed_end_wall ? "the runs still going have passed the end wall without touching it, at column "
                                       : "runs are still going at column ") +
               std::to_string(result.furthest_column);
    // The search sets the frame before asking whether to go on, so the frame named here was not
    // played.
    case SolveOutcome::Cancelled: return "the search was cancelled before frame " + std::to_string(result.frame);
    case SolveOutcome::NoWayThrough: break;
    }
    // The column is that of the furthest deaths, and the killers are only those met in that
    // column, objects before the floor or ceiling. With no killers the sentence ends at the
    // column.
    std::string s = "no way through: every run ends by column " + std::to_string(result.furthest_column);
    for (std::size_t i = 0; i < result.killers.size(); ++i)
        s += (i == 0 ? "; deaths at " : ", ") + killer_text(result.killers[i]);
    return s;
}

std::string solve_script_text(const SolveResult& result, const std::string& level_name) {
    std::string s = "# " + level_name + ": " + solve_outcome_text(result) + ". Found by zandrilo-tool solve.\n";
    for (const ScriptedEvent& e : result.events) s += script_line(e);
    return s;
}

std::vector<std::string> press_window_lines(const std::vector<PressWindow>& windows) {
    std::vector<std::string> lines;
    const PressWindow* tightest = nullptr;
    const auto where = [](const PressWindow& w) {
        return "press " + std::to_string(w.number) + " at frame " + std::to_string(w.frame) + " (column " +
               std::to_string(w.column) + ")";
    };
    const auto frames = [](long long n) { return counted(n, "frame", "frames"); };
    for (const PressWindow& w : windows) {
        std::string line = where(w) + ": window " + std::to_string(w.earliest) + "-" + std::to_string(w.latest) +
                           " (" + frames(w.width()) + ")";
        if (w.cut_before) line += "; earlier would cross press " + std::to_string(w.number - 1);
        if (w.cut_after) line += "; later would cross press " + std::to_string(w.number + 1);
        line += "; later presses free: " + std::to_string(w.free_earliest) + "-" + std::to_string(w.free_latest) +
                " (" + frames(w.free_width()) + ")";
        lines.push_back(line);
        // The strict comparison keeps the earliest of equals: widths 4, 2, 2 name the second
        // press. It goes by the width beside the fixed neighbours, not the free one. The pointer
        // stays good because the caller's list is not changed here.
        if (!tightest || w.width() < tightest->width()) tightest = &w;
    }
    // Still null when there were no windows, and then the list returned is empty.
    if (tightest) lines.push_back("tightest: " + where(*tightest) + ", " + frames(tightest->width()));
    return lines;
}

std::string attempts_line(const std::vector<PressWindow>& windows, long long spread) {
    const double attempts = attempts_estimate(windows, static_cast<double>(spread));
    // Beyond this many, the figure says only that it is out of reach.
    constexpr double MOST_SHOWN = 1e15;
    // Tenths tell easy levels apart; beyond ten a whole number says enough.
    std::string count;
    // The limit is 9.95 rather than 10 because one decimal would round 9.95 and up to 10.0; those
    // go to the whole-number branch, where 9.97 becomes 10. The upper limit also keeps llround
    // within the range of long long, and an infinite estimate falls through to the last branch.
    if (attempts < 9.95)
        count = one_decimal(attempts) + " attempts";
    else if (attempts < MOST_SHOWN)
        count = grouped_count(std::llround(attempts), "attempt", "attempts");
    else
        count = "more than " + grouped(static_cast<long long>(MOST_SHOWN)) + " attempts";
    return "estimate: " + count + " (timing spread " + counted(spread, "frame", "frames") + ")";
}
