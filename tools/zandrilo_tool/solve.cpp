// zandrilo-tool solve: finds a run that completes a level, with the play-test's
// own simulation, and writes it as a script; or says where every run ends.
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/event_script.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "human_figures.hpp"
#include "level_reading.hpp"
#include "playtest/solver/solver.hpp"
#include "progress.hpp"
#include "solve_report.hpp"
#include "storage/json_text.hpp"
#include "storage/level_file.hpp"

namespace {

const char* SOLVE_HELP =
    "usage: zandrilo-tool solve LEVEL [--out SCRIPT] [--max-frames N] [--settings FILE]\n"
    "                               [--stats]\n"
    "\n"
    "Searches the presses and releases of the jump control, frame by frame, for\n"
    "a play-test run of LEVEL that reaches the end wall without dying, with the\n"
    "play-test's own simulation. It prefers few presses, and a tap to a hold\n"
    "where both work.\n"
    "\n"
    "When it finds one, it replays the run as 'zandrilo-tool sim' does, prints\n"
    "one line (the frame of completion, the presses, the states searched and\n"
    "the time) and, with --out, writes the run to SCRIPT in the event lines of\n"
    "'zandrilo-tool drive' ('FRAME key Space', 'FRAME keyup Space'), which\n"
    "'sim --input' and 'drive' replay to the same completion.\n"
    "\n"
    "When no run gets through, it prints the furthest column any run reached\n"
    "and the objects there that ended the runs.\n"
    "\n"
    "--max-frames N  searches N frames at most (default: until every run still\n"
    "                going has passed the end wall, enough for any level)\n"
    "--settings FILE the user settings of the replay, as for 'sim' (the wave\n"
    "                trail and the volume change nothing in a run)\n"
    "--stats         prints a line of figures: frames, states stepped, the\n"
    "                widest frontier, thinned frames, seconds (wall and\n"
    "                processor), peak memory\n"
    "\n"
    "SCRIPT's folder must exist and take new files before the search starts,\n"
    "which can take minutes on a long level; on a terminal, standard error\n"
    "shows one updating line with the seconds it has taken so far.\n"
    "\n"
    "Exit status: 0 when a run completes the level, 1 when none does (no way\n"
    "through, or still going after N frames), 2 on a usage error, an unreadable\n"
    "file or a script that cannot be written.\n";

// The run as `sim` replays it: the script's text read by the one parser and
// played by the play-test scene. True when it completes in frame `frame`
// without a death on the way.
bool sim_replays(const LevelDataRef& level, const std::string& script_text, long long frame,
                 const std::string& settings_file) {
    std::string error;
    const auto script = parse_event_script(script_text, error);
    if (!script) return false;
    const Script events = play_events(*script);
    HeadlessPlaytest run(level, false, settings_file);
    static const std::vector<Event> NO_EVENTS;
    for (long long f = 1; f <= frame; ++f) {
        const auto it = events.find(f);
        run.program.step(it == events.end() ? NO_EVENTS : it->second);
        const PlayerState& p = run.playtest->sim().player;
        if (p.dead) return false;
        if (p.completed) return f == frame;
    }
    return false;
}

long long peak_memory_kib() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;
}

}  // namespace

int cmd_solve(const std::vector<std::string>& args) {
    std::string level_file;
    std::optional<std::string> out_file;
    std::string settings_file;
    SolveLimits limits;
    bool stats = false;
    CommandOptions options("solve", SOLVE_HELP);
    options.operand("LEVEL", level_file)
        .text("--out", out_file)
        .number("--max-frames", 1, "a whole number of frames from 1", limits.max_frames)
        .text("--settings", settings_file)
        .flag("--stats", stats);
    if (auto status = options.parse(args)) return *status;
    if (!options.is_file(level_file)) return 2;
    if (!settings_file.empty() && !options.is_file(settings_file)) return 2;
    // Checked before the search, which can take minutes.
    if (out_file && !options.can_write(*out_file)) return 2;
    // As the play-test reads it, except that a level the play-test would
    // replace by the default one is refused.
    const LevelDataRef level = load_level(level_file);
    if (level->source().state != LevelSource::State::Readable) {
        options.error(level_file + ": cannot be read as a level: " + read_level_file_text(level_file).problem_text());
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    SolveResult result;
    Progress progress("solve");
    progress.during("searching " + level_file, [&] { result = solve_level(*level, limits); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;

    int status = result.outcome == SolveOutcome::Completed ? 0 : 1;
    if (result.outcome == SolveOutcome::Completed) {
        const std::string name = std::filesystem::path(level_file).filename().string();
        const std::string script = solve_script_text(result, name);
        bool replays = false;
        progress.during("replaying the run found", [&] { replays = sim_replays(level, script, result.frame, settings_file); });
        if (!replays) {
            options.error("the run found does not replay to completion");
            return 1;
        }
        if (out_file && !write_file_atomically(*out_file, script)) {
            options.cannot_write(*out_file);
            status = 2;
        }
        std::printf("%s; %s states searched in %.2f s\n", solve_outcome_text(result).c_str(),
                    grouped(result.runs_stepped).c_str(), seconds);
    } else {
        std::printf("%s\n", solve_outcome_text(result).c_str());
    }
    if (stats) {
        std::printf("frames=%lld states=%lld widest_frontier=%zu thinned_frames=%lld seconds=%.3f cpu_seconds=%.3f "
                    "peak_mib=%.1f\n",
                    result.frame, result.runs_stepped, result.widest_frontier, result.thinned_frames, seconds,
                    cpu_seconds, static_cast<double>(peak_memory_kib()) / 1024.0);
    }
    if (std::fflush(stdout) != 0) return 2;
    return status;
}
