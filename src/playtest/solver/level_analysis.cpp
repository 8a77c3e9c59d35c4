#include "playtest/solver/level_analysis.hpp"

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/catalogue.hpp"
#include "content/world.hpp"
#include "playtest/sim/play_world.hpp"
#include "storage/level/level_document.hpp"

namespace {

// A level object as the search meets it: by its id and cell, and the left
// edge of its shape, the first world x at which it can play a part.
struct LevelShape {
    std::string id;
    int gx = 0;
    int gy = 0;
    int left = 0;
    bool operator==(const LevelShape&) const = default;
};

}  // namespace

// What the analyser keeps between analyses: the level its search memory
// holds a search of (in part, when that one was cancelled), and the last
// whole analysis.
struct LevelAnalyser::Kept {
    std::shared_ptr<SearchMemory> memory = new_search_memory();
    bool searched = false;
    std::vector<LevelShape> shapes;  // in object order
    std::string settings;
    int end_wall_x = 0;
    std::optional<LevelAnalysis> last;
    WindowMemory windows;
};

namespace {

std::vector<LevelShape> shapes_of(const LevelData& level) {
    std::vector<LevelShape> shapes;
    const ObjectList* objects = level.objects();
    const std::size_t count = objects ? objects->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto o = read_play_object(*objects, i);
        if (!o) continue;
        int left = o->gx * CELL;
        if (const PaletteItem* item = find_palette_item(*o->id)) left = std::min(left, left + kind_info(item->kind).hit.x);
        shapes.push_back({*o->id, o->gx, o->gy, left});
    }
    return shapes;
}

std::string settings_of(const LevelData& level) {
    const auto* settings = level.member("settings");
    return settings ? settings->dump() : std::string();
}

// Whether the shapes left of x are the same, in the same order.
bool same_left_of(const std::vector<LevelShape>& a, const std::vector<LevelShape>& b, long long x) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < a.size() && a[i].left >= x) ++i;
        while (j < b.size() && b[j].left >= x) ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (!(a[i] == b[j])) return false;
        ++i;
        ++j;
    }
}

// The first world x from which two levels' shapes differ, if any: the
// shapes left of it are the same in the same order, as the stretches of
// play the search cuts hold them.
std::optional<int> first_difference(const std::vector<LevelShape>& a, const std::vector<LevelShape>& b) {
    if (same_left_of(a, b, std::numeric_limits<long long>::max())) return std::nullopt;
    std::vector<int> lefts;
    for (const auto* shapes : {&a, &b})
        for (const LevelShape& s : *shapes) lefts.push_back(s.left);
    std::sort(lefts.begin(), lefts.end());
    lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    // The first left whose shapes, with those before, differ.
    std::size_t lo = 0;
    std::size_t hi = lefts.size() - 1;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (same_left_of(a, b, static_cast<long long>(lefts[mid]) + 1))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lefts[lo];
}

int end_wall_x_of(const std::vector<LevelShape>& shapes) {
    int furthest = 0;
    for (const LevelShape& s : shapes) furthest = std::max(furthest, s.gx * CELL);
    return furthest + END_WALL_GAP * CELL;
}

Route route_of_result(const LevelData& level, const SolveResult& result) {
    Route route = route_of(level, result.events);
    route.deaths = result.deaths;
    if (result.outcome == SolveOutcome::NoWayThrough) route.furthest_column = result.furthest_column;
    return route;
}

// What is found up to where the runs stand: the run going on drawn no
// further than the search has gone.
LevelAnalysis partial_analysis(const LevelData& level, SolveResult so_far, int column) {
    LevelAnalysis analysis;
    analysis.route = route_of_result(level, so_far);
    const auto frames = static_cast<std::size_t>(so_far.frame);
    if (analysis.route.path.size() > frames) analysis.route.path.resize(frames);
    analysis.result = std::move(so_far);
    analysis.analysed_to_column = column;
    return analysis;
}

}  // namespace

LevelAnalyser::LevelAnalyser() : kept_(std::make_unique<Kept>()) {}
LevelAnalyser::~LevelAnalyser() = default;
LevelAnalyser::LevelAnalyser(LevelAnalyser&&) noexcept = default;
LevelAnalyser& LevelAnalyser::operator=(LevelAnalyser&&) noexcept = default;

LevelAnalyser::Difference LevelAnalyser::difference_from_last(const LevelData& level) const {
    if (!kept_->searched || settings_of(level) != kept_->settings) return {true, std::nullopt};
    const std::vector<LevelShape> shapes = shapes_of(level);
    std::optional<int> from = first_difference(kept_->shapes, shapes);
    // The end wall stands beyond the furthest object, whatever its id.
    const int end_wall = end_wall_x_of(shapes);
    if (end_wall != kept_->end_wall_x) from = std::min({from.value_or(INT_MAX), end_wall, kept_->end_wall_x});
    return {false, from};
}

std::optional<LevelAnalysis> LevelAnalyser::analyse(const LevelData& level, const AnalysisRequest& request) {
    const Difference difference = difference_from_last(level);
    if (!difference.everything && !difference.from_x && kept_->last) {
        if (request.on_view_ready) request.on_view_ready(*kept_->last);
        return kept_->last;
    }
    long long resume = 0;
    if (!difference.everything)
        resume = difference.from_x ? first_frame_reaching(*kept_->memory, *difference.from_x)
                                   : std::numeric_limits<long long>::max();
    // From here the memory holds a search of this level, cancelled or not;
    // the windows kept are those of the level analysed last, good for this
    // one only once it has its own.
    kept_->last.reset();
    WindowMemory windows = std::move(kept_->windows);
    kept_->windows = {};
    kept_->searched = true;
    kept_->shapes = shapes_of(level);
    kept_->settings = settings_of(level);
    kept_->end_wall_x = end_wall_x_of(kept_->shapes);

    SolveLimits limits;
    limits.memory = kept_->memory.get();
    limits.resume_frame = resume;
    bool view_told = false;
    limits.progress = [&](const SearchProgress& at) {
        if (request.keep_going && !request.keep_going()) return false;
        if (!view_told && request.on_view_ready && at.column > request.view_last_column) {
            view_told = true;
            request.on_view_ready(partial_analysis(level, at.so_far(), at.column));
        }
        return true;
    };
    LevelAnalysis analysis;
    analysis.result = solve_level(level, limits);
    if (analysis.result.outcome == SolveOutcome::Cancelled) return std::nullopt;
    analysis.route = route_of_result(level, analysis.result);
    analysis.analysed_to_column = std::numeric_limits<int>::max();
    // The view's columns are all found; the windows follow.
    if (!view_told && request.on_view_ready) request.on_view_ready(analysis);
    if (analysis.result.outcome == SolveOutcome::Completed) {
        analysis.windows = press_windows(level, analysis.result.events, 1, &windows, resume);
        set_press_windows(analysis.route, analysis.windows);
        analysis.attempts = attempts_estimate(analysis.windows, DEFAULT_TIMING_SPREAD);
    }
    if (request.keep_going && !request.keep_going()) return std::nullopt;
    analysis.finished = true;
    kept_->windows = std::move(windows);
    kept_->last = analysis;
    return analysis;
}
