// zandrilo-tool bench-play: times play-test frames, update and drawing, against
// the cost of blending one full-screen translucent layer on the same machine
// in the same run, so that figures from different machines compare.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "human_figures.hpp"
#include "bench_figures.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "progress.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

// Plays a level without a window, frame by frame, and reports frame times beside the time of a
// blend. cmd_bench_play checks its arguments and files first, then sets up the play-test and a
// FrameBench that collects the timings. Each turn of the loop takes the script's events for that
// frame, times the step and the paint together, then looks for a death or the end of play. The
// results are printed once the progress line is gone, with the figures last.
const char* BENCH_HELP =
    "usage: zandrilo-tool bench-play LEVEL [--input SCRIPT] [--frames N]\n"
    "                                [--settings FILE]\n"
    "\n"
    "Plays LEVEL as the play-test does, with the program's assets (found as\n"
    "the program finds them), and draws every frame onto an offscreen\n"
    "1280 x 720 screen like the window's; no window or display is needed. It\n"
    "times each whole frame (the events, the update, the clear and the drawing)\n"
    "and, after each frame, one blend of a full-screen translucent layer\n"
    "(alpha 128 everywhere) onto that screen, the yardstick of a frame's cost.\n"
    "\n"
    "The run stops after N frames (default 3600) or when the play-test hands\n"
    "control back. SCRIPT is an input script as for 'zandrilo-tool sim'.\n"
    "The user settings (wave trail, volume) are the defaults unless --settings\n"
    "names a settings file; a settings.json beside the tool is not read.\n"
    "\n"
    "Prints the frame count and the figures, in microseconds, ending with one\n"
    "line: median_us=M p99_us=P blend_us=B ratio=M/B p99_ratio=P/B\n"
    "\n"
    "On a terminal, standard error shows one updating line of the frame reached.\n"
    "\n"
    "Exit status: 0 after a run, 2 on a usage error, an unreadable file or a\n"
    "malformed script line.\n";

}  // namespace

int cmd_bench_play(const std::vector<std::string>& args) {
    std::string level_file;
    std::optional<std::string> script_file;
    std::string settings_file;
    // Stays at 3600 unless --frames overwrites it; the help text repeats this default.
    long long frames = 3600;
    CommandOptions options("bench-play", BENCH_HELP);
    options.operand("LEVEL", level_file)
        .text("--input", script_file)
        .frames("--frames", 1, frames)
        .text("--settings", settings_file);
    // A value here means the command is already finished, after --help or a usage error, and is
    // passed on as the exit status.
    if (auto status = options.parse(args)) return *status;
    if (!options.is_file(level_file)) return 2;
    // An empty name means no settings file was given, so there is nothing to check.
    if (!settings_file.empty() && !options.is_file(settings_file)) return 2;
    Script script;
    if (script_file) {
        auto read = read_script("bench-play", *script_file);
        if (!read) return 2;
        script = std::move(*read);
    }

    HeadlessPlaytest run(load_level(level_file), true, settings_file);
    FrameBench bench;
    // A death brings a second of flashes and a restart: worth knowing when
    // reading the figures.
    int deaths = 0;
    // Counts the change from alive to dead, not the dead frames: a player dead from frame 100 to
    // 160 adds one death.
    bool was_dead = false;
    Progress progress("bench-play");
    // The place reached in the script; it lives outside the loop so that it carries over from
    // frame to frame.
    std::size_t next = 0;
    for (long long f = 1; f <= frames; ++f) {
        if (progress.due()) progress.show("frame " + std::to_string(f) + " of " + std::to_string(frames));
        // Gathered before the timer starts, so picking events out of the script is not part of the
        // frame's cost.
        const std::vector<Event> batch = frame_events(script, next, f);
        bench.time_frame(run.program.screen, [&] {
            run.program.step(batch);
            run.program.paint();
        });
        const bool dead = run.playtest->sim().player.dead;
        if (dead && !was_dead) ++deaths;
        was_dead = dead;
        // Checked after the timing, so the frame in which the play-test hands back is still
        // counted.
        if (run.returned()) break;
    }
    // Stderr and stdout may share a terminal, so the updating line has to go before the results
    // are printed.
    progress.clear();

    // The count comes from the bench, not from frames, since the run may have stopped early.
    std::printf("level %s: %s, %s%s\n", level_file.c_str(),
                counted(static_cast<long long>(bench.frames()), "frame", "frames").c_str(),
                counted(deaths, "death", "deaths").c_str(),
                run.returned() ? ", then the play-test handed back" : "");
    bench.print_figures();
    // printf output may sit in a buffer, so a full disk or closed output may show up no earlier
    // than this flush.
    return std::fflush(stdout) == 0 ? 0 : 2;
}
