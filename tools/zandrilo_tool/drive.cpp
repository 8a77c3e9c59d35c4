// zandrilo-tool drive: runs the whole program headless from a script of
// input events, for tests and for reproducing what a user did.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/event_script.hpp"
#include "program/headless_program.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "program/first_scene.hpp"
#include "headless.hpp"
#include "picture_file.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

// Printed as it stands by parse, so the names and bounds here must be kept in step by hand with
// the declarations in cmd_drive.
const char* DRIVE_HELP =
    "usage: zandrilo-tool drive SCRIPT [--base DIR] [--open LEVEL] [--shot F:FILE.png]...\n"
    "                              [--frames N]\n"
    "\n"
    "Runs the program as a user would, with no window and no sound card, handing\n"
    "it the events of SCRIPT. DIR is the folder the program treats as its own:\n"
    "its assets/, levels/ and settings.json. Without --base it is found as the\n"
    "program finds its own: the folder of this tool in a build; once installed,\n"
    "the installed assets and the user's data folder, made as the program's first\n"
    "start makes it.\n"
    "The run starts on the program's first screen or, with --open, in the editor\n"
    "of LEVEL, opened as 'zandrilo LEVEL' opens it: a file that does not read as\n"
    "a level (a device, a FIFO, a folder, a link loop) shows the title screen\n"
    "with the reason and is never written, nor anything beside it; a file not\n"
    "there yet, in a folder that takes files, is a new level the first save\n"
    "writes.\n"
    "\n"
    "SCRIPT has one event a line, 'FRAME EVENT [ARGS]', handed over in file order\n"
    "before the update of frame FRAME (from 1), as the window hands over a batch:\n"
    "  move X Y                    pointer motion, with the buttons held then\n"
    "  down|up left|middle|right   a mouse button, at the pointer\n"
    "  wheel Y                     a wheel turn, positive away from the user\n"
    "  key NAME, keyup NAME        Escape, Return, Backspace, Tab, Space, Left, Right,\n"
    "                              Up, Down, KP_Enter, Delete, Home, End, a letter or\n"
    "                              digit, or #CODE for any key code\n"
    "  hold|release ctrl|shift     a modifier key\n"
    "  text TEXT                   what a key typed: the rest of the line, with \\s\n"
    "                              for a space, \\\\, \\t, \\n, \\r and \\xHH\n"
    "  quit                        the window's close button\n"
    "Blank lines and lines starting with '#' are ignored. 'zandrilo --record FILE'\n"
    "writes a session in this form.\n"
    "\n"
    "The run ends after the last scripted frame, or after N frames when --frames\n"
    "is given. A 'quit' closes the program as the window's close button does\n"
    "(the rest of that frame's events are dropped and the frame draws nothing);\n"
    "when frames are left, a new program then starts on the same folder, on its\n"
    "first screen, as a user starting it again would, and gets them. So a\n"
    "script that 'zandrilo-tool monkey' prints replays as the storm ran it.\n"
    "--shot F:FILE.png (repeatable) writes the screen as drawn at the end of\n"
    "frame F; its folder must exist and take new files before the run starts.\n"
    "What the editor works out in the background (its analysis, R) is waited\n"
    "for in the frame that asked for it, so that every run draws the same.\n"
    "\n"
    "Exit status: 0 as the program's own, 1 when a picture's frame was not\n"
    "reached, or when no folder can be found for the levels; 2 on a usage error,\n"
    "an unreadable script, a malformed line (reported with its number), a DIR\n"
    "that is not a folder or a picture that cannot be written (the file that had\n"
    "its name is then left as it was).\n";



}  // namespace

// Checks the arguments, the script, the base folder and the picture paths before a program is
// made, then runs the frames in order and finally accounts for pictures that were not drawn. Once
// the run has begun the status only rises: 0, then 1 for an undrawn picture or 2 for a failed
// write.
int cmd_drive(const std::vector<std::string>& args) {
    std::string script_file;
    std::optional<std::string> base;
    std::optional<std::string> open;
    std::optional<long long> frames;
    std::vector<ShotRequest> shots;
    CommandOptions options("drive", DRIVE_HELP);
    options.operand("SCRIPT", script_file)
        .text("--base", base)
        .text("--open", open)
        .value("--shot", shot_reader("--shot", shots))
        .frames("--frames", 0, frames);
    if (auto status = options.parse(args)) return *status;

    const std::optional<EventScript> script = read_event_script("drive", script_file);
    if (!script) return 2;
    if (base && !options.is_base(*base)) return 2;
    for (const ShotRequest& shot : shots)
        if (!options.can_write(shot.file)) return 2;

    const ProgramFolders folders = base ? folders_in(*base) : tool_folders();
    if (!folders.error.empty()) {
        options.error(folders.error);
        return 1;
    }
    // A problem here is printed but neither stops the run nor changes the exit status, unlike the
    // folder error above.
    if (std::string problem = prepare_user_folder(folders); !problem.empty())
        options.error(problem);
    // Held by pointer so that a quit can destroy it and build another in the middle of the run.
    // Only this first program gets the --open scene.
    auto program = std::make_unique<HeadlessProgram>(folders.paths);
    // As the program opens a level named on its command line.
    if (open) program->app.scene = open_level_file(program->app, LevelToOpen{*open, false, std::nullopt});

    // If the script ends at frame 50, --frames 10 stops after frame 10 and drops the later events,
    // while --frames 80 runs 30 more frames without events. With --frames 0 the loop does not run,
    // and a requested picture is reported as missing.
    const long long last = frames.value_or(script->last_frame());
    static const std::vector<ScriptStep> NO_STEPS;
    int status = 0;
    // Frames whose drawing a quit prevented.
    std::vector<long long> undrawn;
    for (long long f = 1; f <= last; ++f) {
        auto steps = script->frames.find(f);
        // A false result is taken as a quit in this frame. A frame the script does not mention is
        // still run, with the shared empty list.
        if (!program->frame(steps == script->frames.end() ? NO_STEPS : steps->second)) {
            undrawn.push_back(f);
            // The old program is gone before the new one starts, as it is
            // when a user starts the program again.
            program.reset();
            // The count goes on across a restart: after a quit in frame 5 of 8, the new program
            // gets frames 6 to 8. After a quit in frame 8 program stays null, which nothing below
            // touches.
            if (f < last) program = std::make_unique<HeadlessProgram>(folders.paths);
            // Skips the pictures, since the screen of this frame went with the old program.
            continue;
        }
        // The whole list is searched, as several pictures may name the same frame.
        for (const ShotRequest& shot : shots) {
            if (shot.frame != f) continue;
            if (const std::string problem = write_png_file(program->screen, shot.file); !problem.empty()) {
                options.error(problem);
                // A failed write does not end the run, so later pictures are still tried.
                status = 2;
            }
        }
    }
    // Passes over pictures whose frame was reached and drawn, including those whose write failed
    // and was reported above. With 8 frames and a quit in frame 5, pictures of frames 5 and 9 are
    // left, each with its own reason.
    for (const ShotRequest& shot : shots) {
        if (shot.frame <= last && std::find(undrawn.begin(), undrawn.end(), shot.frame) == undrawn.end()) continue;
        std::fprintf(stderr, "zandrilo-tool drive: no picture of frame %lld for %s: %s\n", shot.frame,
                     shot.file.c_str(), shot.frame <= last ? "the program was closed in it" : "the run ended first");
        // Taking the maximum keeps a 2 from a failed write from being lowered to 1.
        status = std::max(status, 1);
    }
    return status;
}
