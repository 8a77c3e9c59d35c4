// zandrilo-tool solve: finds a run that completes a level, with the play-test's
// own simulation, and writes it as a script; or says where every run ends.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "script/event_script.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "text/human_figures.hpp"
#include "level_reading.hpp"
#include "playtest/solver/solver.hpp"
#include "progress.hpp"
#include "playtest/solver/timing_windows.hpp"
#include "playthrough.hpp"
#include "route_picture.hpp"
#include "playtest/solver/solve_report.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

// Checks the paths, searches for a run, proves a completing run by replaying its script text, and
// only then writes files and reports. The SolveResult ties the steps together: its events become
// the script, and the press windows, the picture and the video are made from the same events. When
// no run completes, the replay, script, windows and video fall away, but a picture of the searched
// runs can still be drawn. Failures in the later steps raise the exit status without holding back
// the remaining output, and the step timings come back for the figures of --stats.
const char* SOLVE_HELP =
    "usage: zandrilo-tool solve LEVEL [--out SCRIPT] [--max-frames N] [--settings FILE]\n"
    "                               [--windows] [--picture FILE.png] [--video FILE.mp4]\n"
    "                               [--spread FRAMES] [--stats]\n"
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
    "(the column of its box's right edge, as every column the tool names)\n"
    "and the objects there that ended the runs.\n"
    "\n"
    "Then a line for each file written: 'wrote the run to SCRIPT', 'wrote a\n"
    "picture of the run to FILE.png', 'wrote a video of the run to FILE.mp4'.\n"
    "A picture's name must end in .png and a video's in .mp4; another name is\n"
    "a usage error. An output that is a symbolic link is followed: the file it\n"
    "leads to is replaced whole and the link stays.\n"
    "\n"
    "--max-frames N  searches N frames at most (default: until every run still\n"
    "                going has passed the end wall, or, when that comes first,\n"
    "                for twice the level's extent: its columns from the start\n"
    "                to the end wall, each empty stretch between objects\n"
    "                counted as at most 200; the line printed then says so)\n"
    "--settings FILE the user settings of the replay, as for 'sim' (the wave\n"
    "                trail and the volume change nothing in a run)\n"
    "--windows       for each press of the run found, the frames to which it\n"
    "                (with its release, moved as far) can move, every other\n"
    "                input left in place, and the run still completes the level:\n"
    "                'press 3 at frame 212 (column 48): window 210-213 (4\n"
    "                frames)', saying where the previous or next press cuts a\n"
    "                window short; then, on the same line, the window with the\n"
    "                later presses free: the frames in which the press can\n"
    "                come, the inputs before it as found, and still leave some\n"
    "                way to complete the level ('; later presses free: 207-219\n"
    "                (13 frames)', searched up to 30 frames beyond the first\n"
    "                window on either side); then the tightest press, and an\n"
    "                estimate of the attempts a player needs: with each press\n"
    "                aimed at the middle of its later-presses-free window and\n"
    "                a timing error spread normally by the timing spread (its\n"
    "                standard deviation), one over the chance of every press\n"
    "                landing inside: 'estimate: 12 attempts (timing spread 2\n"
    "                frames)'\n"
    "--spread FRAMES the timing spread of the estimate, in whole frames\n"
    "                (default 2, about 33 ms)\n"
    "--picture FILE.png  draws the whole level to scale, in strips of 100\n"
    "                columns, with the path of the run found (or of the one\n"
    "                that got furthest), its presses coloured by their\n"
    "                windows with the later presses free, where the searched\n"
    "                runs died, the furthest column when there is no way\n"
    "                through, and a legend\n"
    "--video FILE.mp4  a video of the run found, as 'sim --video' makes one\n"
    "--stats         prints a line of figures: frames, states stepped, the\n"
    "                widest frontier, thinned frames, seconds (wall and\n"
    "                processor), peak memory\n"
    "\n"
    "The folders of SCRIPT, the picture and the video must exist and take new\n"
    "files before the search starts, which can take minutes on a long level; on\n"
    "a terminal, standard error shows one updating line with the seconds it has\n"
    "taken so far.\n"
    "\n"
    "Exit status: 0 when a run completes the level, 1 when none does (no way\n"
    "through, or still going after N frames), 2 on a usage error, an unreadable\n"
    "file or a script that cannot be written.\n";

// The run as `sim` replays it: the script's text read by the one parser and
// played by the play-test scene. True when it completes in frame `frame`
// without a death on the way.
bool sim_replays(const LevelDataRef& level, const std::string& script_text, long long frame,
                 const std::string& settings_file) {
    // Starting from the text instead of the solver's own events means the check covers the writing
    // and reading of the script too. Text that does not parse counts as a run that does not
    // replay.
    std::string error;
    const auto script = parse_event_script(script_text, error);
    if (!script) return false;
    const Script events = play_events(*script);
    HeadlessPlaytest run(level, false, settings_file);
    // Kept across the loop so that each frame goes on in the script where the one before stopped.
    std::size_t next = 0;
    for (long long f = 1; f <= frame; ++f) {
        run.program.step(frame_events(events, next, f));
        const PlayerState& p = run.playtest->sim().player;
        // One death is enough to fail, even if the scene would restart and complete later; testing
        // it first also fails a frame that is both dead and completed.
        if (p.dead) return false;
        // The frame must match exactly. If the search says 500 and the replay completes at 498,
        // the result is false, because the reported frame would not be the one a replay shows.
        if (p.completed) return f == frame;
    }
    // Reached when the run is still going after the expected frame, or when frame is below 1 and
    // no step was made.
    return false;
}

// The steady clock never runs backwards, so a change of the system time during a long search
// cannot distort the result.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the options that show the run made of it, and how long each took.
struct Shown {
    // Set when a picture or video could not be written. A video refused because no run completes
    // leaves it false, so the command keeps status 1 in that case.
    bool failed = false;
    // The optional timings stay empty for steps that did not run, and the --stats output leaves
    // their lines out.
    std::optional<double> windows_seconds;
    std::optional<double> picture_seconds;
    std::optional<double> video_seconds;
    long long video_frames = 0;
};

// Called after the outcome line is printed, so its lines follow that one. It prints its own
// messages and passes back only what cmd_solve needs for the exit status and the figures.
Shown show_the_run(const LevelDataRef& level, const SolveResult& result, bool windows, long long spread,
                   const std::optional<std::string>& picture_file, const std::optional<std::string>& video_file,
                   const std::string& settings_file) {
    Shown shown;
    const bool completed = result.outcome == SolveOutcome::Completed;
    std::vector<PressWindow> press_windows_found;
    // Both the printed lines and the picture use the windows, so they are worked out once for
    // either option. With --picture alone they are computed but not printed, and --stats still
    // shows their time.
    if (completed && (windows || picture_file)) {
        const auto start = std::chrono::steady_clock::now();
        press_windows_found = press_windows(*level, result.events, 2);
        shown.windows_seconds = seconds_since(start);
    }
    if (windows && completed) {
        for (const std::string& line : press_window_lines(press_windows_found)) std::printf("%s\n", line.c_str());
        std::printf("%s\n", attempts_line(press_windows_found, spread).c_str());
    }
    if (picture_file) {
        const auto start = std::chrono::steady_clock::now();
        Route route = route_of(*level, result.events);
        // The list of windows is empty here when no run completed, since they are only worked out
        // for a completing run.
        set_press_windows(route, press_windows_found);
        route.deaths = result.deaths;
        // Left unset for a search stopped by its frame limit: runs were still going then, so the
        // furthest column would not mark a place where the level is closed.
        if (result.outcome == SolveOutcome::NoWayThrough) route.furthest_column = result.furthest_column;
        const std::string problem = write_route_picture(*level, route, tool_folders().paths, *picture_file);
        if (!problem.empty()) {
            std::fprintf(stderr, "zandrilo-tool solve: %s\n", problem.c_str());
            shown.failed = true;
        } else {
            // Says "runs" without a completion, when the picture is about where the searched runs
            // ended, not about one successful run.
            std::printf("wrote a picture of the %s to %s\n", completed ? "run" : "runs", picture_file->c_str());
        }
        shown.picture_seconds = seconds_since(start);
    }
    if (video_file) {
        if (!completed) {
            std::fprintf(stderr, "zandrilo-tool solve: no video: no run completes the level\n");
            // Leaves video_seconds empty, so --stats prints no video line, while the picture's
            // result and timing are still returned.
            return shown;
        }
        const auto start = std::chrono::steady_clock::now();
        // Through the completion animation, until the play-test hands back.
        const long long frames = result.frame + COMPLETED_WAIT + 1;
        if (write_playthrough_video("solve", level, result.events, frames, *video_file, settings_file))
            std::printf("wrote a video of the run to %s\n", video_file->c_str());
        else
            shown.failed = true;
        shown.video_seconds = seconds_since(start);
        // One less than the frame limit passed to the writer: for a completion at frame 500, the
        // limit is 501 plus COMPLETED_WAIT and this count is 500 plus COMPLETED_WAIT. It serves
        // only the frames-per-second figure.
        shown.video_frames = result.frame + COMPLETED_WAIT;
    }
    return shown;
}

long long peak_memory_kib() {
    // The peak belongs to the whole process up to this call, so windows, picture and video count
    // as well as the search. On Linux ru_maxrss is in kibibytes, which the caller's division by
    // 1024 to get mebibytes depends on. A failed query gives 0 and prints as 0.0.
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
    bool windows = false;
    long long spread = DEFAULT_TIMING_SPREAD;
    std::optional<std::string> picture_file;
    std::optional<std::string> video_file;
    CommandOptions options("solve", SOLVE_HELP);
    options.operand("LEVEL", level_file)
        .text("--out", out_file)
        .number("--max-frames", 1, "a whole number of frames from 1", limits.max_frames)
        .text("--settings", settings_file)
        .flag("--stats", stats)
        .flag("--windows", windows)
        .number("--spread", 1, "a whole number of frames from 1", spread)
        .output("--picture", ".png", picture_file)
        .output("--video", ".mp4", video_file);
    if (auto status = options.parse(args)) return *status;
    // No message is printed here; a path that fails its check simply ends the command with status
    // 2, before the level is loaded.
    if (!options.is_file(level_file)) return 2;
    if (!settings_file.empty() && !options.is_file(settings_file)) return 2;
    // Checked before the search, which can take minutes.
    for (const std::optional<std::string>& output : {out_file, picture_file, video_file})
        if (output && !options.can_write(*output)) return 2;
    // As the play-test reads it, except that a level the play-test would
    // replace by the default one is refused.
    const LevelDataRef level = load_level(level_file);
    // load_level can hand back the default level for a bad file, so the pointer alone does not
    // tell; the file state does. Without this test the search would solve a level the user did not
    // name.
    if (level->file_state().state != LevelFileState::State::Readable) {
        options.error(level_file + ": cannot be read as a level: " + read_level_file_text(level_file).problem_text());
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    // Processor time is taken beside wall time because the two can differ: it falls behind while
    // the process waits and, on POSIX systems, adds up over all threads, so it can also exceed the
    // wall time.
    const std::clock_t cpu_start = std::clock();
    SolveResult result;
    Progress progress("solve");
    progress.during("searching " + level_file, [&] { result = solve_level(*level, limits); });
    // Read straight after the search, so the seconds in the outcome line and in --stats leave out
    // the replay and the files made later.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;

    // Starts from the outcome alone; later steps can only raise it to 2. A level with no way
    // through and a picture that cannot be written therefore ends with 2, not 1.
    int status = result.outcome == SolveOutcome::Completed ? 0 : 1;
    if (result.outcome == SolveOutcome::Completed) {
        const std::string name = std::filesystem::path(level_file).filename().string();
        const std::string script = solve_script_text(result, name);
        bool replays = false;
        progress.during("replaying the run found", [&] { replays = sim_replays(level, script, result.frame, settings_file); });
        // Comes before any output file is written, so a run that fails its replay leaves no
        // script, picture or video behind.
        if (!replays) {
            options.error("the run found does not replay to completion");
            return 1;
        }
        // Without --out this is true and nothing is written, so the line further down has to test
        // out_file again before naming it. A failed write sets the status but does not hide the
        // solution: the outcome, picture and video still follow.
        const bool script_written = !out_file || write_file_atomically(*out_file, script);
        if (!script_written) {
            options.cannot_write(*out_file);
            status = 2;
        }
        std::printf("%s; %s searched in %.2f s\n", solve_outcome_text(result).c_str(),
                    grouped_count(result.runs_stepped, "state", "states").c_str(), seconds);
        if (out_file && script_written) std::printf("wrote the run to %s\n", out_file->c_str());
    } else {
        std::printf("%s\n", solve_outcome_text(result).c_str());
    }
    // Runs for every outcome that gets this far, because a picture is useful even when nothing
    // gets through; the function itself skips what needs a completed run.
    const Shown shown = show_the_run(level, result, windows, spread, picture_file, video_file, settings_file);
    if (shown.failed) status = 2;
    if (stats) {
        std::printf("frames=%lld states=%lld widest_frontier=%zu thinned_frames=%lld seconds=%.3f cpu_seconds=%.3f "
                    "peak_mib=%.1f\n",
                    result.frame, result.runs_stepped, result.widest_frontier, result.thinned_frames, seconds,
                    cpu_seconds, static_cast<double>(peak_memory_kib()) / 1024.0);
        if (shown.windows_seconds) std::printf("windows_seconds=%.3f\n", *shown.windows_seconds);
        if (shown.picture_seconds) std::printf("picture_seconds=%.3f\n", *shown.picture_seconds);
        // The lower bound on the divisor keeps the rate finite if the clock measured no time at
        // all.
        if (shown.video_seconds)
            std::printf("video_seconds=%.3f video_frames_per_second=%.1f\n", *shown.video_seconds,
                        static_cast<double>(shown.video_frames) / std::max(*shown.video_seconds, 1e-9));
    }
    // Checked last, after everything has been printed: a report that could not be delivered gives
    // 2 even when the level was solved.
    if (std::fflush(stdout) != 0) return 2;
    return status;
}
