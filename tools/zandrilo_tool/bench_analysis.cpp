// zandrilo-tool bench-analysis: how long the editor's live analysis of a
// level takes after an edit, to the columns on screen and to the whole level.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_figures.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "content/world.hpp"
#include "editor/editor_layout.hpp"
#include "level_reading.hpp"
#include "media/window_size.hpp"
#include "playtest/sim/play_world.hpp"
#include "playtest/solver/level_analysis.hpp"
#include "progress.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

// Measures how quickly a LevelAnalyser catches up after a small edit to a level.
// cmd_bench_analysis loads the level, analyses it once to fill the analyser, then repeats a cycle:
// edited() makes a changed copy, the analyser is timed on it, and an untimed analysis of the
// unchanged level puts the analyser back. The same analyser serves the whole run, because reuse
// between analyses is what is being measured. The times of the edits are gathered in Timed records
// and summed up as medians and 99th percentiles.
const char* BENCH_ANALYSIS_HELP =
    "usage: zandrilo-tool bench-analysis LEVEL [--edits N]\n"
    "\n"
    "Times the level analysis the editor keeps up to date as a level is edited\n"
    "(the run the search finds, each press's windows, where runs die). It\n"
    "analyses LEVEL once, then makes N single-object edits (default 20), each\n"
    "on the level as it was: in a random view (the columns the editor shows\n"
    "at its usual zoom) a random cell, in rows 1 to 9, whose first object is\n"
    "erased, or, when it has none, where a block or a spike is placed. For each\n"
    "edit it times, in wall time, 'view': from the edit until the analysis\n"
    "covers the view's columns, and 'full': until the whole level's analysis\n"
    "with its windows is done; the analyser reuses what the edit cannot have\n"
    "changed. The edits are the same on every run (a fixed seed).\n"
    "\n"
    "Prints the first analysis's time, a line for the processor time (user\n"
    "and system) of the edits, and last:\n"
    "edits=N view_median_ms=A view_p99_ms=B full_median_ms=C full_p99_ms=D\n"
    "\n"
    "On a terminal, standard error shows one updating line of the edit reached.\n"
    "\n"
    "Exit status: 0 after a run, 2 on a usage error or an unreadable file.\n";

using Json = nlohmann::ordered_json;

// The columns the editor shows at its usual zoom, a cell CELL pixels wide.
constexpr int VIEW_COLUMNS = (WIDTH - LEFT_TAB_W + CELL - 1) / CELL;
constexpr int TOP_EDIT_ROW = 1;
// The help text gives the rows as 1 to 9, so it has to follow a change to this range.
constexpr int BOTTOM_EDIT_ROW = FLOOR_GY - 1;
// Another seed picks other edits, and the figures would no longer compare with those of earlier
// runs.
constexpr unsigned EDIT_SEED = 41;
constexpr const char* PLACED[] = {"block", "spike"};

// The times of one edit, in milliseconds: view_ms and full_ms are wall time from the same start,
// cpu_ms is processor time for the whole analysis.
struct Timed {
    double view_ms = 0;
    double full_ms = 0;
    double cpu_ms = 0;
};

// Takes a copy to sort, as percentile is given sorted values; the caller's list keeps its order.
double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return percentile(v, 50);
}
double p99_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return percentile(v, 99);
}

// The level with one object placed at or erased from a random cell of a
// random view; the view's first column in `view`.
Json edited(const Json& level, int columns, std::mt19937& random, int& view) {
    // The bounds are inclusive, and max keeps the upper one from going below zero on a level
    // narrower than the view. If the view were 20 columns wide, a level of 100 would give first
    // columns 0 to 80, the last view covering 80 to 99.
    view = std::uniform_int_distribution<int>(0, std::max(0, columns - VIEW_COLUMNS))(random);
    const int gx = view + std::uniform_int_distribution<int>(0, VIEW_COLUMNS - 1)(random);
    const int gy = std::uniform_int_distribution<int>(TOP_EDIT_ROW, BOTTOM_EDIT_ROW)(random);
    // Drawn even when the edit turns out to be an erasure, so that what a cell holds does not
    // shift the random numbers of later edits.
    const auto id = PLACED[std::uniform_int_distribution<std::size_t>(0, std::size(PLACED) - 1)(random)];
    Json out = level;
    Json& objects = out["objects"];
    // A level without an object list gets an empty one here, so the search below finds nothing and
    // push_back has an array to add to.
    if (!objects.is_array()) objects = Json::array();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        // value() throws on an entry that is not a JSON object, hence the is_object test first. A
        // missing gx or gy reads as null, which equals no number, so such an entry is passed over.
        if (o.is_object() && o.value("gx", Json()) == gx && o.value("gy", Json()) == gy) {
            // Removes the first match alone; returning at once also means the shifted indexes are
            // never used.
            objects.erase(i);
            return out;
        }
    }
    objects.push_back({{"id", id}, {"gx", gx}, {"gy", gy}});
    return out;
}

}  // namespace

int cmd_bench_analysis(const std::vector<std::string>& args) {
    std::string level_file;
    long long edits = 20;
    CommandOptions options("bench-analysis", BENCH_ANALYSIS_HELP);
    // At least one edit is required, so the medians and percentiles have a value to work on.
    options.operand("LEVEL", level_file).number("--edits", 1, "a whole number of edits from 1", edits);
    if (auto status = options.parse(args)) return *status;
    if (!options.is_file(level_file)) return 2;
    const LevelDataRef loaded = load_level(level_file);
    // A file can exist and still not hold a readable level; the text is then read again to get the
    // wording of the problem.
    if (loaded->file_state().state != LevelFileState::State::Readable) {
        options.error(level_file + ": cannot be read as a level: " + read_level_file_text(level_file).problem_text());
        return 2;
    }
    const Json original = loaded->to_json();
    // Built from the JSON, as the edited levels are, so both sides of an edit come through the
    // same conversion and differ by the edit alone.
    const LevelData level = LevelData::from_json(original);
    // Turns the end wall's pixel position into a column index, and the 1 turns that into a count:
    // a wall in column 99 gives 100 columns.
    const int columns = build_play_world(level).end_wall_x / CELL + 1;

    Progress progress("bench-analysis");
    LevelAnalyser analyser;
    const Clock::time_point first = Clock::now();
    // Starts with nothing to reuse, and leaves the analyser holding the unedited level for the
    // first edit to build on.
    progress.during("analysing " + level_file, [&] { analyser.analyse(level, {}); });
    std::printf("first analysis: %.1f ms\n", micros(first, Clock::now()) / 1000.0);

    // One generator for the whole loop; seeding it inside would repeat the same edit.
    std::mt19937 random(EDIT_SEED);
    std::vector<Timed> timed;
    for (long long i = 0; i < edits; ++i) {
        int view = 0;
        // Made before the clock starts, so copying the JSON and building the level are not
        // counted.
        const LevelData changed = LevelData::from_json(edited(original, columns, random, view));
        Timed t;
        progress.during("edit " + std::to_string(i + 1) + " of " + std::to_string(edits), [&] {
            const double cpu = process_cpu_ms();
            const Clock::time_point start = Clock::now();
            std::optional<double> view_ms;
            // Keeps the time of the first call; later calls leave it as it is.
            const auto told = [&](const LevelAnalysis&) {
                if (!view_ms) view_ms = micros(start, Clock::now()) / 1000.0;
            };
            // The last column is inclusive, hence the 1 taken off: a view of 20 columns from
            // column 10 covers 10 to 29.
            analyser.analyse(changed, {view, view + VIEW_COLUMNS - 1, told, {}});
            t.full_ms = micros(start, Clock::now()) / 1000.0;
            t.cpu_ms = process_cpu_ms() - cpu;
            // If the callback was never called, the view counts as covered when the whole analysis
            // ended, not as 0 ms.
            t.view_ms = view_ms.value_or(t.full_ms);
            // Back to the level as it was, for the next edit.
            analyser.analyse(level, {});
        });
        timed.push_back(t);
    }
    std::vector<double> view_ms, full_ms, cpu_ms;
    for (const Timed& t : timed) {
        view_ms.push_back(t.view_ms);
        full_ms.push_back(t.full_ms);
        cpu_ms.push_back(t.cpu_ms);
    }
    // Processor time can exceed the wall time when work runs on several threads, so it has a line
    // of its own.
    std::printf("processor time of an edit's whole analysis: median %.1f ms, 99th percentile %.1f ms\n",
                median_of(cpu_ms), p99_of(cpu_ms));
    std::printf("edits=%lld view_median_ms=%.1f view_p99_ms=%.1f full_median_ms=%.1f full_p99_ms=%.1f\n", edits,
                median_of(view_ms), p99_of(view_ms), median_of(full_ms), p99_of(full_ms));
    return std::fflush(stdout) == 0 ? 0 : 2;
}
