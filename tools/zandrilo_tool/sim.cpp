// zandrilo-tool sim: plays a level headless with the real play-test scene and
// prints every frame's state, for replays, checks and level design; on request
// it also writes pictures of chosen frames, drawn by the real play-test.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content/world.hpp"
#include "content/player_modes.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "text/human_figures.hpp"
#include "playtest/playtest.hpp"
#include "progress.hpp"
#include "playtest/solver/level_analysis.hpp"
#include "playtest/solver/solver.hpp"
#include "picture_file.hpp"
#include "playthrough.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

// Works in stages, several of which can end the command: options and paths are checked, the script
// is read, the level is loaded, and then either a video is written or the run is stepped here
// frame by frame. With --from, a search first yields a start state, which goes to the video writer
// or into the scene. In the loop, each step is followed by the summary, the JSON line and the
// pictures of that frame, so they describe the same moment. Missed pictures and the closing report
// come after the loop, since they depend on where the run ended.
const char* SIM_HELP =
    "usage: zandrilo-tool sim LEVEL [--input SCRIPT] [--frames N] [--summary]\n"
    "                             [--shot F:FILE.png]... [--settings FILE]\n"
    "                             [--from COLUMN] [--video FILE.mp4]\n"
    "\n"
    "Plays LEVEL frame by frame exactly as the play-test does, without a window,\n"
    "sound or pictures, and prints after each frame one line of JSON:\n"
    "  f, state (running, dead, completed, returned), mode, px, py, vy, angle,\n"
    "  grav, ground, used, cam, ceil ([top, height]), dead_t, done_t, orbs,\n"
    "  portals, trail.\n"
    "The run stops after N frames (default 3600) or when the play-test hands\n"
    "control back (Escape, or the end of the completion animation).\n"
    "\n"
    "SCRIPT is a script of 'zandrilo-tool drive' (see its --help), one event a\n"
    "line, 'FRAME EVENT [ARGS]': the event reaches the play-test before the\n"
    "update of frame FRAME (from 1); events of one frame go in file order. The\n"
    "play-test acts on 'key Space', 'keyup Space', 'key Up', 'keyup Up',\n"
    "'down left', 'up left' and 'key Escape'; every other event is read and\n"
    "ignored. The older words space_down, space_up, up_down, up_up,\n"
    "mouse_down, mouse_up and escape still read as those lines.\n"
    "\n"
    "The user settings (wave trail, volume) are the defaults unless --settings\n"
    "names a settings file; a settings.json beside the tool is not read.\n"
    "\n"
    "--from COLUMN starts the run about a second (60 frames) before the player's\n"
    "box first reaches COLUMN (columns as 'zandrilo-tool --help' counts them),\n"
    "as 'zandrilo --playtest LEVEL --from COLUMN' does: in the state a run the\n"
    "search of 'zandrilo-tool solve' finds has there. The search goes 20\n"
    "columns past COLUMN, no further, and takes the run with the fewest presses\n"
    "still alive there (the completing run when the level ends before, the one\n"
    "that gets furthest when all die before). When that run does not reach\n"
    "COLUMN alive, the run starts there in the level's start state (cube,\n"
    "normal gravity, on the ground or in the lowest free cell), past the\n"
    "column where the run died, so that a part can be tried before the part\n"
    "before it works. Every death restarts where the run started. A line for\n"
    "frame 0 gives that state, and 'from' says the frame of the solver's run\n"
    "it is, and 'start' which of the two it is: \"run\" or \"level\". With\n"
    "--summary or --video a first line says it in words: 'starts in column\n"
    "30, 60 frames before the run reaches column 40, in its state at frame\n"
    "180' or 'no run reaches column 30 alive (every run ends by column 20):\n"
    "starts in column 21 in the level's start state'. On a terminal, standard\n"
    "error shows one updating line while the search goes on.\n"
    "\n"
    "--video FILE.mp4 renders the run's frames exactly as the program draws\n"
    "them, 1280 x 720 at 60 frames a second, as an H.264 video in an MP4 file\n"
    "that browsers and chat apps play, and prints 'wrote a video of the run to\n"
    "FILE.mp4' instead of the frame lines. Progress shows on a terminal. A file that cannot be\n"
    "written is an error (status 2), and nothing is left under its name.\n"
    "\n"
    "--summary prints one line instead: whether and when the level was\n"
    "completed, the number of deaths and the furthest x reached, to one\n"
    "decimal (the frame lines give it exactly).\n"
    "\n"
    "--shot F:FILE.png (repeatable) writes what the play-test draws at the end\n"
    "of frame F as a 1280 x 720 PNG: the screen cleared to the program's dark\n"
    "background, then the play-test's own drawing, with the program's assets\n"
    "(found as the program finds them). No window or display is needed. In the\n"
    "frame in which the play-test hands control back, the picture is the cleared\n"
    "screen alone: the editor it returns to is not part of this tool. A frame\n"
    "the run never reaches gives no picture. Each picture written is named,\n"
    "'wrote frame F to FILE.png': after the summary, or on standard error when\n"
    "standard output has the frame lines.\n"
    "\n"
    "A picture's name must end in .png and a video's in .mp4; another name is a\n"
    "usage error. An output that is a symbolic link is followed: the file it\n"
    "leads to is replaced whole and the link stays.\n"
    "\n"
    "Before the run, the folder of each picture and of the video must exist and\n"
    "take new files, and the settings file, when given, must be readable.\n"
    "\n"
    "Exit status: 0 after a run, 1 when a picture's frame was not reached, 2 on\n"
    "a usage error, an unreadable file, a picture that cannot be written (the\n"
    "file that had its name is then left as it was) or a malformed script line.\n";

// The optionals tell an absent option from a given one, so --from 0 still counts as a request to
// start part-way. For settings an empty string plays that part: cmd_sim checks the path only when
// it is not empty.
struct Options {
    std::string level;
    std::optional<std::string> video;
    std::optional<long long> from;
    std::optional<std::string> script;
    long long frames = 3600;
    bool summary = false;
    std::vector<ShotRequest> shots;
    std::string settings;
};

// The order of the tests decides what is printed when several conditions hold: a completed run
// that has handed control back prints "returned", and death comes before completion.
const char* state_name(const Playtest& pt, bool returned) {
    if (returned) return "returned";
    if (pt.sim().player.dead) return "dead";
    if (pt.sim().player.completed) return "completed";
    return "running";
}

// JSON spells its booleans as words, where std::to_string would give 1 or 0.
std::string bool_text(bool b) { return b ? "true" : "false"; }

// from: for frame 0 of a run started part-way, the frame of the solver's run
// it stands for, or, when not of_the_run, none: it stands in the level's
// start state.
std::string frame_line(long long f, const Playtest& pt, bool returned, std::optional<long long> from = std::nullopt,
                       bool of_the_run = true) {
    const PlaytestSim& sim = pt.sim();
    const PlayerState& p = sim.player;
    const Rect& ceil = sim.ceil_rect();
    std::string s;
    // The pieces are joined as raw JSON without escaping, so a new field with free text would have
    // to be escaped first. Each field after f brings its own leading comma, which lets the
    // optional ones drop out without breaking the line.
    s += "{\"f\":" + std::to_string(f);
    // At most one of these two conditions holds, and neither does when from is empty, as in the
    // frame loop. With from at 180, a start in the run's state adds "from":180,"start":"run"; a
    // start in the level's state adds only "start":"level" and drops the number.
    if (from && of_the_run) s += ",\"from\":" + std::to_string(*from) + ",\"start\":\"run\"";
    if (from && !of_the_run) s += ",\"start\":\"level\"";
    s += ",\"state\":\"" + std::string(state_name(pt, returned)) + "\"";
    s += ",\"mode\":\"" + std::string(player_mode(p.gamemode).id) + "\"";
    s += ",\"px\":" + format_real(p.px);
    s += ",\"py\":" + format_real(p.py);
    s += ",\"vy\":" + format_real(p.vy);
    s += ",\"angle\":" + format_real(p.angle);
    s += ",\"grav\":" + bool_text(p.gravity_flipped);
    s += ",\"ground\":" + bool_text(p.on_ground);
    s += ",\"used\":" + bool_text(p.jump_used);
    s += ",\"cam\":" + format_real(sim.cam_x);
    s += ",\"ceil\":[" + std::to_string(ceil.y) + "," + std::to_string(ceil.h) + "]";
    s += ",\"dead_t\":" + std::to_string(p.dead_timer);
    s += ",\"done_t\":" + std::to_string(p.completed_timer);
    // Orbs, portals and trail are given as the sizes of their containers: a change from 2 to 3
    // shows that one more was recorded, not which one.
    s += ",\"orbs\":" + std::to_string(p.orb_used.size());
    s += ",\"portals\":" + std::to_string(p.portal_used.size());
    s += ",\"trail\":" + std::to_string(sim.looks.trail.size());
    s += "}";
    return s;
}

// What --summary reports.
struct RunSummary {
    long long frames_run = 0;
    std::optional<long long> completed_at;
    std::optional<long long> returned_at;
    int deaths = 0;
    // Starting at 0.0 sets a floor: the report never gives a furthest x below zero.
    double furthest_x = 0.0;
    bool was_dead = false;

    // Needs one call per frame, in rising order and after the step, because deaths are found by
    // comparing with the previous call and the first completed frame seen is the one kept.
    void observe(long long f, const Playtest& pt) {
        frames_run = f;
        const PlayerState& p = pt.sim().player;
        // Counts the change from alive to dead, not the frames spent dead. A player dead in frames
        // 50 to 80, alive at 81 and dead again at 120 gives 2.
        if (p.dead && !was_dead) ++deaths;
        was_dead = p.dead;
        // The completion animation's drift is not a place the player reached.
        const bool animating = p.completed && p.completed_timer < COMPLETED_WAIT;
        // Frames before completion count, dead ones included; a completed frame counts only if its
        // timer is not below COMPLETED_WAIT.
        if (!animating) furthest_x = std::max(furthest_x, p.px);
        if (p.completed && !completed_at) completed_at = f;
    }

    // Completion is tested first because a completed run that hands control back has both frames
    // set. Only a return without completion reads as leaving by escape, and with neither set the
    // frame limit ended the run.
    std::string text() const {
        std::string s;
        if (completed_at)
            s = "completed at frame " + std::to_string(*completed_at);
        else if (returned_at)
            s = "left by escape at frame " + std::to_string(*returned_at);
        else
            s = "still running after " + counted(frames_run, "frame", "frames");
        s += "; deaths " + std::to_string(deaths) + "; furthest x " + one_decimal(furthest_x);
        return s;
    }
};

}  // namespace

int cmd_sim(const std::vector<std::string>& args) {
    Options opt;
    CommandOptions options("sim", SIM_HELP);
    options.operand("LEVEL", opt.level)
        .text("--input", opt.script)
        .frames("--frames", 0, opt.frames)
        .value("--shot", shot_reader("--shot", opt.shots))
        .text("--settings", opt.settings)
        .flag("--summary", opt.summary)
        .number("--from", 0, "a column from 0", opt.from)
        .output("--video", ".mp4", opt.video);
    if (auto status = options.parse(args)) return *status;

    // The paths are checked before the level is loaded and played, so a mistyped name ends the
    // command with status 2 instead of costing a whole run.
    if (!options.is_file(opt.level)) return 2;
    if (!opt.settings.empty() && !options.is_file(opt.settings)) return 2;
    for (const ShotRequest& shot : opt.shots)
        if (!options.can_write(shot.file)) return 2;
    if (opt.video && !options.can_write(*opt.video)) return 2;
    Script script;
    if (opt.script) {
        auto read = read_script("sim", *opt.script);
        if (!read) return 2;
        script = std::move(*read);
    }

    // As the level list reads it: a file that is not a level plays as the
    // default level.
    LevelDataRef level = load_level(opt.level);
    // The video writer is given the level, the script and the frame limit and plays the run
    // itself, so the command ends here without any frame lines.
    if (opt.video && !opt.from) {
        if (!write_playthrough_video("sim", level, script, opt.frames, *opt.video, opt.settings)) return 2;
        std::printf("wrote a video of the run to %s\n", opt.video->c_str());
        return 0;
    }
    HeadlessPlaytest run(level, !opt.shots.empty(), opt.settings);
    if (opt.from) {
        // The bound is applied while the value is still a long long, so narrowing to int cannot
        // change it: a --from of 5000000000 becomes MAX_GRID_COORD, not some unrelated column.
        const int column = static_cast<int>(std::min<long long>(*opt.from, MAX_GRID_COORD));
        // Empty until the lambda below fills it. The later lines dereference it without a test, so
        // the search has to have finished by the time during returns.
        std::optional<ColumnLeadIn> start;
        Progress progress("sim");
        progress.during("searching for a run to column " + std::to_string(column),
                        [&] { start.emplace(start_before_column(*level, column)); });
        const bool of_the_run = start->from == ColumnLeadIn::From::Run;
        // Said on standard output, with the report: standard error stays
        // empty after a run that worked.
        if (opt.summary || opt.video) std::printf("%s\n", lead_in_text(*start, column).c_str());
        if (opt.video) {
            if (!write_playthrough_video("sim", level, script, opt.frames, *opt.video, opt.settings, start->sim))
                return 2;
            std::printf("wrote a video of the run from column %d to %s\n", column, opt.video->c_str());
            return 0;
        }
        // Has to come before the first step: the frame 0 line then shows the start state
        // untouched, and frame 1 is the first update made from it.
        run.playtest->start_from(start->sim);
        if (!opt.summary)
            std::printf("%s\n", frame_line(0, *run.playtest, false, start->frame, of_the_run).c_str());
    }
    int status = 0;
    RunSummary summary;
    std::vector<std::string> written;
    // Stays 0 when opt.frames is 0 and the loop never runs; every picture of a later frame is then
    // reported as missed.
    long long last = 0;
    // Lives outside the loop so that the place reached in the script carries over from one frame
    // to the next.
    std::size_t next = 0;
    for (long long f = 1; f <= opt.frames; ++f) {
        run.program.step(frame_events(script, next, f));
        last = f;
        const bool returned = run.returned();
        summary.observe(f, *run.playtest);
        if (!opt.summary) std::printf("%s\n", frame_line(f, *run.playtest, returned).c_str());
        bool painted = false;
        for (const ShotRequest& shot : opt.shots) {
            if (shot.frame != f) continue;
            // Painting waits until some picture wants this frame and happens once for it. Two
            // requests for frame 120 under different names give one paint and two files.
            if (!painted) run.program.paint();
            painted = true;
            if (const std::string problem = write_png_file(run.program.screen, shot.file); !problem.empty()) {
                // A picture that fails does not stop the run: later frames and pictures still get
                // their turn, and the status is kept for the end.
                options.error(problem);
                status = 2;
            } else {
                written.push_back("wrote frame " + std::to_string(f) + " to " + shot.file);
            }
        }
        // Tested last in the loop body, so the frame in which control comes back is still
        // observed, printed and, if asked for, drawn.
        if (returned) {
            summary.returned_at = f;
            break;
        }
    }
    for (const ShotRequest& shot : opt.shots) {
        // Compares with the frame the run really ended in, not with the limit. With --frames 600
        // and a return at frame 410, a picture of 410 was handled in the loop, while one of 500 is
        // reported here.
        if (shot.frame <= last) continue;
        std::fprintf(stderr, "zandrilo-tool sim: no picture of frame %lld for %s: the run ended at frame %lld\n",
                     shot.frame, shot.file.c_str(), last);
        // Taking the larger value keeps a 2 from a failed write; a missed frame only raises 0 to
        // 1.
        status = std::max(status, 1);
    }
    if (opt.summary) std::printf("%s\n", summary.text().c_str());
    // Standard output holds the frame lines alone, unless it has the summary.
    for (const std::string& line : written) {
        if (opt.summary)
            std::printf("%s\n", line.c_str());
        else
            std::fprintf(stderr, "zandrilo-tool sim: %s\n", line.c_str());
    }
    // Standard output may be buffered, so a failed write can first show here; it then replaces
    // whatever status the run had.
    if (std::fflush(stdout) != 0) return 2;
    return status;
}
