// zandrilo-tool bench-editor: times level-editor frames over a scripted
// session, against the same full-screen blend as bench-play.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/human_figures.hpp"
#include "program/headless_program.hpp"
#include "bench_figures.hpp"
#include "bench_undo.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "editor/editor_layout.hpp"
#include "editor/level_editor.hpp"
#include "headless.hpp"
#include "progress.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

const char* BENCH_EDITOR_HELP =
    "usage: zandrilo-tool bench-editor LEVEL [--frames N]\n"
    "\n"
    "Opens LEVEL in the level editor, with the program's assets (found as the\n"
    "program finds them), and runs a scripted session on it: middle-button\n"
    "pans along the whole course (its first 1100 columns on a longer level),\n"
    "wheel turns back, scroll-bar drags, palette scrolling, the pointer over\n"
    "every button, and objects placed and erased by dragging. Each frame (its\n"
    "events, the update, the clear and the drawing onto an offscreen 1280 x 720\n"
    "screen like the window's) is timed, and after each frame one blend of a\n"
    "full-screen translucent layer, the yardstick of a frame's cost.\n"
    "Then times a pasted block of 10,000 objects on a 100,000-object level and\n"
    "a selection of 10,000 objects deleted along it: the edit, its undo and\n"
    "redo with the editor's index following, and indexing the whole level\n"
    "again, with the memory one such step holds in the edit history.\n"
    "The level file is never written.\n"
    "\n"
    "The run stops after the session or after N frames.\n"
    "\n"
    "Prints the frame count and the figures, in microseconds, ending with one\n"
    "line: median_us=M p99_us=P blend_us=B ratio=M/B p99_ratio=P/B\n"
    "\n"
    "On a terminal, standard error shows one updating line of the frame reached.\n"
    "\n"
    "Exit status: 0 after a run, 2 on a usage error or an unreadable file.\n";

// The most columns the session pans along.
constexpr int SESSION_COLUMNS = 1100;

// A session as frames of steps, written as a user would make it.
class Session {
public:
    using Frame = std::vector<ScriptStep>;

    void idle() { frames_.emplace_back(); }
    void move(int x, int y) { frames_.push_back({event(Event::motion(x, y))}); }
    void press(int button) { frames_.push_back({event(Event::mouse_down(0, 0, button))}); }
    void release(int button) { frames_.push_back({event(Event::mouse_up(0, 0, button))}); }
    void wheel(int y) { frames_.push_back({event(Event::wheel(y))}); }
    void key(Keycode k) { frames_.push_back({event(Event::key_down(k)), event(Event::key_up(k))}); }
    // Moves in steps of at most step pixels along x, one step a frame.
    void glide(int from_x, int to_x, int y, int step) {
        const int dir = to_x >= from_x ? 1 : -1;
        for (int x = from_x; x != to_x;) {
            x = dir > 0 ? std::min(to_x, x + step) : std::max(to_x, x - step);
            move(x, y);
        }
    }

    const std::vector<Frame>& frames() const { return frames_; }

private:
    static ScriptStep event(Event e) {
        ScriptStep s;
        s.event = std::move(e);
        return s;
    }
    std::vector<Frame> frames_;
};

Session editing_session(int course_w) {
    using namespace editor_layout;
    Session s;
    const int row_y = 300;
    // Middle-button pans to the course's end, a canvas width at a time.
    int camera = 0;
    while (camera < course_w) {
        s.move(1250, row_y);
        s.press(2);
        s.glide(1250, 100, row_y, 60);
        s.release(2);
        camera += 1150;
    }
    // Back to the start with the wheel, the pointer over the canvas.
    for (int turned = 0; turned * 60 < camera; turned += 5) s.wheel(-5);
    // The scroll bar dragged along the bar and back.
    const Rect bar = scrollbar_rect();
    s.move(bar.x + 5, bar.y + 7);
    s.press(1);
    s.glide(bar.x + 5, WIDTH - 1, bar.y + 7, 10);
    s.glide(WIDTH - 1, bar.x + 5, bar.y + 7, 10);
    s.release(1);
    // The palette scrolled to its end and back.
    s.move(600, HEIGHT - 50);
    for (int i = 0; i < MAX_PAL_SCROLL / 20; ++i) s.wheel(-1);
    for (int i = 0; i < MAX_PAL_SCROLL / 20; ++i) s.wheel(1);
    // The pointer over the top bar's buttons, the tabs and the tool buttons.
    for (Rect r : {play_btn_rect(), settings_btn_rect(), name_rect(), build_tab_rect(), edit_tab_rect()}) {
        for (int i = 0; i < 5; ++i) s.move(r.centerx(), r.centery() + i % 2);
    }
    s.move(edit_tab_rect().centerx(), edit_tab_rect().centery());
    s.press(1);
    s.release(1);
    for (EditTool t : {EditTool::Move, EditTool::Rotate, EditTool::Delete}) {
        const Rect r = tool_button_rect(t);
        for (int i = 0; i < 5; ++i) s.move(r.centerx() + i, r.centery());
    }
    s.move(build_tab_rect().centerx(), build_tab_rect().centery());
    s.press(1);
    s.release(1);
    // Rows of objects placed by dragging, then erased with the right button.
    for (int y = 100; y < 540; y += 60) {
        s.move(80, y);
        s.press(1);
        s.glide(80, WIDTH - 10, y, 20);
        s.release(1);
    }
    for (int y = 100; y < 540; y += 60) {
        s.move(80, y);
        s.press(3);
        s.glide(80, WIDTH - 10, y, 20);
        s.release(3);
    }
    for (int i = 0; i < 30; ++i) s.idle();
    return s;
}

}  // namespace

int cmd_bench_editor(const std::vector<std::string>& args) {
    std::string level_file;
    std::optional<long long> max_frames;
    CommandOptions options("bench-editor", BENCH_EDITOR_HELP);
    options.operand("LEVEL", level_file).frames("--frames", 1, max_frames);
    if (auto status = options.parse(args)) return *status;
    if (!options.is_file(level_file)) return 2;

    Progress progress("bench-editor");
    HeadlessProgram program(tool_folders().paths);
    LevelDataRef level;
    progress.during("reading " + level_file, [&] { level = load_level(level_file); });
    // The course ends a screen past its last column; on a longer level the
    // session stays as long as on a thousand columns, since a frame costs
    // what is on screen, not what lies beyond it.
    int last_col = 0;
    std::size_t count = 0;
    if (const ObjectList* list = level->objects()) {
        count = list->size();
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (auto f = list->fields(i)) last_col = std::max(last_col, f->gx);
        }
    }
    const int course_w = std::min(last_col, SESSION_COLUMNS) * CELL + WIDTH;
    // The level's own file is never written: the session does not save.
    auto editor = std::make_shared<LevelEditor>(
        program.app, std::make_shared<OpenLevel>(level_file, level, program.res.paths.history));
    program.app.scene = editor;

    const Session session = editing_session(course_w);
    FrameBench bench;
    const long long last = std::min(max_frames.value_or(LLONG_MAX), static_cast<long long>(session.frames().size()));
    long long f = 0;
    for (const Session::Frame& steps : session.frames()) {
        if (f >= last) break;
        ++f;
        if (progress.due()) progress.show("frame " + std::to_string(f) + " of " + std::to_string(last));
        bench.time_frame(program.screen, [&] { program.frame(steps); });
    }
    progress.clear();
    std::printf("level %s: %s, %s of editing%s\n", level_file.c_str(),
                counted(static_cast<long long>(count), "object", "objects").c_str(),
                counted(static_cast<long long>(bench.frames()), "frame", "frames").c_str(),
                editor->lookup_consistent() ? "" : "; the cell lookup went out of step");
    print_undo_figures();
    bench.print_figures();
    return std::fflush(stdout) == 0 ? 0 : 2;
}
