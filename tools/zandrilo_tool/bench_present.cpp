// zandrilo-tool bench-present: times showing the program's picture in a window
// of another size, against the same full-screen blend as the other benchmarks.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_figures.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "content/world.hpp"
#include "headless.hpp"
#include "media/color.hpp"
#include "media/letterbox.hpp"
#include "program/headless_program.hpp"

namespace {

const char* BENCH_PRESENT_HELP =
    "usage: zandrilo-tool bench-present [--size WxH] [--frames N]\n"
    "\n"
    "Draws the program's title screen once onto an offscreen 1280 x 720\n"
    "screen like the window's, with the program's assets (found as the program\n"
    "finds them), then times scaling it into a buffer of W x H pixels as the\n"
    "window does when it shows the picture at that size (default 3840x2160):\n"
    "enlarged by repeating pixels, shrunk by filtering, centred between bars.\n"
    "After each scaling it times one blend of a full-screen translucent layer\n"
    "(alpha 128 everywhere) onto the screen, the yardstick of a frame's cost.\n"
    "No window or display is needed.\n"
    "\n"
    "N scalings are timed (default 300).\n"
    "\n"
    "Prints the size and the figures, in microseconds, ending with one line:\n"
    "median_us=M blend_us=B ratio=M/B\n"
    "\n"
    "Exit status: 0 after a run, 2 on a usage error.\n";

// Windows up to twice a 4K screen's sides each way.
constexpr int LARGEST_SIDE = 8192;

// The reader keeps a reference to the size, which must therefore live until the options are
// parsed. It returns nothing on success and the error message otherwise, and a refused value
// leaves the default as it was.
CommandOptions::Reader size_reader(Size& to) {
    return [&to](const std::string& value) -> std::optional<std::string> {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // The fourth conversion is there to catch trailing text: "3840x2160" fills three fields,
        // "3840x2160px" fills four and "3840" just one, so exactly three means a complete size.
        const bool read = std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x';
        if (!read || w < 1 || h < 1 || w > LARGEST_SIDE || h > LARGEST_SIDE)
            return "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(LARGEST_SIDE) + ", not '" + value +
                   "'";
        to = Size{w, h};
        return std::nullopt;
    };
}

}  // namespace

int cmd_bench_present(const std::vector<std::string>& args) {
    Size size{3840, 2160};
    long long frames = 300;
    CommandOptions options("bench-present", BENCH_PRESENT_HELP);
    options.value("--size", size_reader(size)).frames("--frames", 1, frames);
    if (auto status = options.parse(args)) return *status;

    HeadlessProgram program(tool_folders().paths);
    // One frame without events draws the title screen. The program is not run again, so every
    // scaling below starts from this picture.
    program.frame(std::vector<Event>{});
    Surface output = Surface::create_opaque(size.w, size.h);
    // Done once, outside the timing: the scaling is given just the picture's area, so the bars
    // around it keep this colour and add nothing to the figures.
    output.fill(DARK);
    // A 3840x2160 window is three times 1280 x 720 each way, so the area fills it and there are no
    // bars.
    const Rect area = letterbox_area(Size{WIDTH, HEIGHT}, size);
    FrameBench bench;
    // The timed "frame" is the scaling alone. The blend that follows goes onto program.screen, the
    // scaling's source, so the picture grows paler from round to round while the number of pixels
    // scaled stays the same.
    for (long long f = 0; f < frames; ++f)
        bench.time_frame(program.screen, [&] { output.blit_scaled(program.screen, area); });
    std::printf("%dx%d: the picture shown at %dx%d from (%d, %d), %zu scalings\n", size.w, size.h, area.w, area.h,
                area.x, area.y, bench.frames());
    // The area and count above come first because the last line printed has to be the one with the
    // key=value figures.
    bench.print_median_figures();
    return std::fflush(stdout) == 0 ? 0 : 2;
}
