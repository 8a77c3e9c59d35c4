// zandrilo-tool bench-save: what opening a level in the editor and saving it
// cost in processor time and memory, step by step as the user takes them.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "human_figures.hpp"
#include "program/headless_program.hpp"
#include "bench_figures.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "editor/level_editor.hpp"
#include "editor/open_in_editor.hpp"
#include "headless.hpp"
#include "progress.hpp"
#include "menus/level_options.hpp"
#include "menus/level_list.hpp"

namespace {

const char* BENCH_SAVE_HELP =
    "usage: zandrilo-tool bench-save LEVEL [--saves N]\n"
    "\n"
    "Copies LEVEL into a levels folder of its own (in the system's temporary\n"
    "folder, removed afterwards) and opens it as the user does, with the\n"
    "program's assets (found beside this tool) and no window: the level list on\n"
    "that folder, a click on the level's card, a click on Edit (which writes\n"
    "the level), the editor's first frame. Then it presses Ctrl+S N times\n"
    "(default 5), one frame each, and closes the window.\n"
    "\n"
    "Prints the processor time (user and system) and the wall time of each\n"
    "step, and the peak resident memory of the process, ending with one line:\n"
    "list_cpu_ms=L open_cpu_ms=O save_cpu_ms=S close_cpu_ms=C peak_rss_mb=R\n"
    "where O is the card and Edit clicks up to the editor's first frame, and\n"
    "S the median of the saves.\n"
    "\n"
    "On a terminal, standard error shows one updating line of the step reached.\n"
    "\n"
    "Exit status: 0 after a run, 1 when a save failed, 2 on a usage error or\n"
    "an unreadable file.\n";

// The system keeps the highest value reached, so the figure never falls when memory is given back;
// two readings show how far the peak rose between them. 204800 kilobytes give 200 MB.
double peak_rss_mb() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The processor and wall time of one step.
struct Step {
    // Can be above wall_ms when several threads work, and below it when the step waits, for
    // instance on the disk.
    double cpu_ms;
    double wall_ms;
};

// The braces evaluate from left to right, so at both ends the processor time is read just before
// the wall clock.
template <class F>
Step timed(F f) {
    const double cpu = process_cpu_ms();
    const Clock::time_point wall = Clock::now();
    f();
    return Step{process_cpu_ms() - cpu, micros(wall, Clock::now()) / 1000.0};
}

// A folder under the system's temporary folder, removed with its content.
struct ScratchDir {
    std::filesystem::path path;
    // The random number keeps runs that overlap out of each other's folders. The inner "levels"
    // folder is created along with its parent.
    ScratchDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("zandrilo-bench-save-" + std::to_string(rd()));
        std::filesystem::create_directories(path / "levels");
    }
    // The error code keeps a failed removal from throwing out of the destructor. Every return
    // after the folder is made passes through here, the error returns too.
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The pointer is moved onto the centre first, then button 1 goes down and up there. The three
// events are meant for a single frame.
std::vector<Event> click_at(Rect r) {
    return {Event::motion(r.centerx(), r.centery()), Event::mouse_down(r.centerx(), r.centery(), 1),
            Event::mouse_up(r.centerx(), r.centery(), 1)};
}

}  // namespace

int cmd_bench_save(const std::vector<std::string>& args) {
    std::string level_file;
    long long saves = 5;
    CommandOptions options("bench-save", BENCH_SAVE_HELP);
    options.operand("LEVEL", level_file).number("--saves", 1, "a whole number from 1", saves);
    if (auto status = options.parse(args)) return *status;
    if (!options.is_file(level_file)) return 2;

    // Declared before the program, so it is destroyed after it, and the folder still exists while
    // the program shuts down.
    ScratchDir scratch;
    // The copy gets a fixed name whatever LEVEL is called. It is the one file in the folder, which
    // is why the first card, card_rect(0, 0), is the right one to click. Saves go to this copy,
    // not to the user's file.
    const std::filesystem::path copy = scratch.path / "levels" / "level1.json";
    std::error_code ec;
    std::filesystem::copy_file(level_file, copy, ec);
    if (ec) {
        options.error(level_file + ": cannot be copied: " + ec.message());
        return 2;
    }
    // The program's screens, but that the editor the list opens is kept here
    // too, to read its status line. Both outlive the program.
    std::shared_ptr<LevelEditor> editor;
    Navigation screens = program_screens();
    // Stands in for the program's own way of making the editor: it opens the level with
    // open_level_in_editor and keeps a second pointer to the same object it hands on. The pointer
    // stays null until the program asks for an editor, which is tested after the clicks.
    screens.editor = [&editor](App& app, OpenLevelRef level, LevelFileWrite write) -> std::shared_ptr<Scene> {
        editor = open_level_in_editor(app, std::move(level), write);
        return editor;
    };
    HeadlessProgram program(tool_folders().paths);
    program.app.screens = &screens;
    // Set before the level list is made, so that the list shows the scratch folder.
    program.res.paths.levels_dir = scratch.path / "levels";
    // Taken once the program is set up and before the first step, as the base against which the
    // final peak can be read.
    const double start_rss = peak_rss_mb();

    Progress progress("bench-save");
    // The timing sits inside the progress call, so showing the step is not counted in its figures.
    const auto step = [&progress](const std::string& what, const auto& f) {
        Step s{};
        progress.during(what, [&] { s = timed(f); });
        return s;
    };
    const Step list = step("opening the level list", [&] {
        program.app.scene = std::make_shared<LevelList>(program.app);
        program.frame(std::vector<Event>{});
    });
    // The clicks need two frames: the card's click has to bring up the options screen before there
    // is an Edit button for the second click to hit.
    const Step open = step("opening the level in the editor", [&] {
        program.frame(click_at(LevelList::card_rect(0, 0)));
        program.frame(click_at(LevelOptions::editor_btn_rect()));
    });
    // Covers both ways the clicks can miss, an editor never made and one made but not shown. It
    // must come before the editor is used below.
    if (!editor || program.app.scene != editor) {
        options.error("the editor did not open");
        return 2;
    }
    // The click on Edit has already written the level once. An empty status line counts as no
    // failure here; any other text than "Saved!" marks the run as failed.
    bool saved_all = editor->status_message() == "Saved!" || editor->status_message().empty();
    // The modifier step comes first so that Ctrl is down when the key event arrives. The other two
    // steps keep their default kind and carry just an event. The same script is replayed for every
    // save.
    std::vector<ScriptStep> ctrl_s(3);
    ctrl_s[0].kind = ScriptStep::Kind::Modifier;
    ctrl_s[0].ctrl = true;
    ctrl_s[0].down = true;
    ctrl_s[1].event = Event::key_down('s');
    ctrl_s[2].event = Event::key_up('s');
    std::vector<double> save_ms;
    std::vector<double> save_wall_ms;
    for (long long i = 0; i < saves; ++i) {
        if (progress.due()) progress.show("save " + std::to_string(i + 1) + " of " + std::to_string(saves));
        const Step s = timed([&] { program.frame(ctrl_s); });
        // Tested outside the timing. One failed save is enough to make the exit status 1, but the
        // remaining saves still run and are measured.
        if (editor->status_message() != "Saved!") saved_all = false;
        save_ms.push_back(s.cpu_ms);
        save_wall_ms.push_back(s.wall_ms);
    }
    const Step close = step("closing the window", [&] { program.frame(std::vector<Event>{Event::quit()}); });

    // The two lists are sorted apart from each other, so the median processor time and the median
    // wall time may belong to different saves. With 5 saves each is the third value.
    std::sort(save_ms.begin(), save_ms.end());
    std::sort(save_wall_ms.begin(), save_wall_ms.end());
    const double save_median = percentile(save_ms, 50);
    std::printf("level %s, %s\n", level_file.c_str(), saved_all ? "every save written" : "A SAVE FAILED");
    std::printf("program resources: %.0f MB resident before the list\n", start_rss);
    std::printf("level list: %.0f ms processor, %.0f ms wall\n", list.cpu_ms, list.wall_ms);
    std::printf("card and Edit to the editor's first frame: %.0f ms processor, %.0f ms wall\n", open.cpu_ms,
                open.wall_ms);
    std::printf("%s: median %.1f ms processor (%.1f ms wall), slowest %.1f ms processor\n", counted(saves, "save", "saves").c_str(),
                save_median, percentile(save_wall_ms, 50), save_ms.back());
    std::printf("closing the window: %.0f ms processor\n", close.cpu_ms);
    // The peak is read here, after the window is closed, so it covers the whole run.
    std::printf("list_cpu_ms=%.0f open_cpu_ms=%.0f save_cpu_ms=%.1f close_cpu_ms=%.0f peak_rss_mb=%.0f\n", list.cpu_ms,
                open.cpu_ms, save_median, close.cpu_ms, peak_rss_mb());
    // A report that could not be written gives 2, even when a save failed as well.
    if (std::fflush(stdout) != 0) return 2;
    return saved_all ? 0 : 1;
}
