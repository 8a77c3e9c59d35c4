// zandrilo-tool bench-list: times opening the level list on a folder of level
// files (the scan, every file read, the pictures) and scrolling through it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "program/headless_program.hpp"
#include "bench_figures.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "progress.hpp"
#include "menus/level_list.hpp"

namespace {

const char* BENCH_LIST_HELP =
    "usage: zandrilo-tool bench-list LEVELS_DIR [--frames N]\n"
    "\n"
    "Opens the level list on LEVELS_DIR as the program opens it, with the\n"
    "program's assets (found as the program finds them), and draws onto an\n"
    "offscreen 1280 x 720 screen like the window's; no window or display is\n"
    "needed.\n"
    "It times reading the folder and every file alone, then opening the whole\n"
    "screen, then N frames (default 600) with the pointer over the cards and the\n"
    "wheel turned one step towards the user in every frame, so that the cards\n"
    "move up 30 pixels a frame and new ones keep coming into view.\n"
    "\n"
    "Prints the figures, ending with one line:\n"
    "levels=L scan_ms=S open_ms=O open_cpu_ms=C median_us=M p99_us=P slowest_us=W\n"
    "where C is the processor time (user and system) of opening the list.\n"
    "\n"
    "On a terminal, standard error shows one updating line of the step and the\n"
    "frame reached.\n"
    "\n"
    "Exit status: 0 after a run, 2 on a usage error or a folder that is missing.\n";


}  // namespace

// Takes three measurements in a fixed order on one program: the bare scan, the making of the list
// scene, then the scrolling frames. The scan goes first, so when the list is opened the system may
// already hold the files in its cache.
int cmd_bench_list(const std::vector<std::string>& args) {
    std::string dir;
    long long frames = 600;
    CommandOptions options("bench-list", BENCH_LIST_HELP);
    options.operand("LEVELS_DIR", dir).frames("--frames", 1, frames);
    // A status from the parser ends the command here, before any program or asset is set up.
    if (auto status = options.parse(args)) return *status;
    if (!options.is_folder(dir)) return 2;

    HeadlessProgram program(tool_folders().paths);
    // Has to be set before the list scene is made further down, since the scene is given nothing
    // but the app to find its folder by.
    program.res.paths.levels_dir = dir;

    Progress progress("bench-list");
    // The clock starts outside progress.during, so whatever that call does to show the step is
    // part of scan_ms, and likewise of open_ms below.
    const Clock::time_point scan_start = Clock::now();
    std::size_t count = 0;
    progress.during("reading the folder and every file", [&] { count = LevelList::scan(dir, program.res.paths.history).size(); });
    const double scan_ms = micros(scan_start, Clock::now()) / 1000.0;

    // Read before the wall clock starts and again after it stops, so the processor figure covers
    // the whole of the wall interval. It can exceed the wall time when several threads work at
    // once.
    const double open_cpu_start = process_cpu_ms();
    const Clock::time_point open_start = Clock::now();
    // Making the scene is all that is timed here. No frame is run, so whatever the list leaves to
    // its first drawing falls into the first scrolling sample.
    progress.during("opening the list", [&] { program.app.scene = std::make_shared<LevelList>(program.app); });
    const double open_ms = micros(open_start, Clock::now()) / 1000.0;
    const double open_cpu_ms = process_cpu_ms() - open_cpu_start;

    program.platform.pointer_pos = Point{640, 400};
    std::vector<double> frame_us;
    for (long long f = 1; f <= frames; ++f) {
        // Shown before the frame's clock starts, so that writing to the terminal is not counted in
        // the frame.
        if (progress.due()) progress.show("scrolling, frame " + std::to_string(f) + " of " + std::to_string(frames));
        const Clock::time_point start = Clock::now();
        program.frame(std::vector<Event>{Event::wheel(-1)});
        frame_us.push_back(micros(start, Clock::now()));
    }
    // Removes the updating line before the report, which would otherwise mix with it when both
    // streams go to one terminal.
    progress.clear();
    // percentile needs ascending order, and back() is the slowest frame only after this. With the
    // default 600 frames the median is the 300th sample and the 99th percentile the 594th. The
    // lower bound of 1 given to --frames keeps back() from being called on an empty vector.
    std::sort(frame_us.begin(), frame_us.end());
    const double median = percentile(frame_us, 50);
    const double p99 = percentile(frame_us, 99);
    std::printf("%s: %zu levels\n", dir.c_str(), count);
    std::printf("reading the folder and every file: %.1f ms; opening the list: %.1f ms (%.1f ms processor)\n",
                scan_ms, open_ms, open_cpu_ms);
    std::printf("%zu frames scrolling: median %.0f us, 99th percentile %.0f us, slowest %.0f us\n", frame_us.size(),
                median, p99, frame_us.back());
    std::printf("levels=%zu scan_ms=%.1f open_ms=%.1f open_cpu_ms=%.1f median_us=%.0f p99_us=%.0f slowest_us=%.0f\n",
                count, scan_ms, open_ms, open_cpu_ms, median, p99, frame_us.back());
    // Printed text may still sit in the buffer, so a failed write, as on a full disk, can first
    // show here; it turns the exit status into 2.
    return std::fflush(stdout) == 0 ? 0 : 2;
}
