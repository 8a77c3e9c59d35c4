// zandrilo-tool monkey: random input storms over the whole program, checking
// after every frame what must always hold.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/human_figures.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "headless.hpp"
#include "monkey_input.hpp"
#include "monkey_shrink.hpp"
#include "monkey_storm.hpp"
#include "progress.hpp"
#include "script/event_script.hpp"

namespace {

const char* MONKEY_HELP =
    "usage: zandrilo-tool monkey --seed S --events N [--base DIR | --start KIND] [--out FILE]\n"
    "\n"
    "Runs the whole program headless from its title screen and hands it N random\n"
    "events, weighted toward the controls of the screen it is on and mixed with\n"
    "random motion, drags, wheel turns, keys, text and window closes (after a\n"
    "close a new program starts on the same folder). After every frame it checks\n"
    "what must always hold:\n"
    "  - the program is on some screen, whose own bookkeeping agrees with itself;\n"
    "  - every level file is unchanged or exactly what the program writes;\n"
    "  - nothing outside levels/ and settings.json was written, made or deleted,\n"
    "    but a new copy of a level that a close could not save (*.recovered),\n"
    "    which is never replaced, and the earlier versions in history/, each\n"
    "    what a level file held before, never changed once kept;\n"
    "  - no level file lost an object it held, but by erasing or deleting;\n"
    "  - no temporary file is left behind.\n"
    "\n"
    "DIR is used as the program's own folder and changed. Without it a fresh\n"
    "folder is made with the tool's assets and levels of KIND: shipped (the\n"
    "sample levels, the default), empty, missing (no levels folder), hostile\n"
    "(broken and odd level files), readonly (a levels folder that cannot be\n"
    "written) or badsettings (a hostile settings.json).\n"
    "\n"
    "On a failure it prints the seed, the frame and what broke, writes a script\n"
    "for 'zandrilo-tool drive' that reproduces it from a fresh folder of the\n"
    "same kind (to FILE, default monkey-SEED.txt; it is shortened to the steps\n"
    "the failure needs; drive, as the storm, starts a new program after a\n"
    "close) and exits 1. While it runs, every frame's steps are\n"
    "written to FILE.steps before the frame, so that a crash leaves the steps\n"
    "that led to it; a run that ends removes it. Both are checked before the\n"
    "storm starts, and so is DIR, which must be a folder. On a terminal, standard\n"
    "error shows one updating line of the frame reached.\n"
    "\n"
    "Exit status: 0 when everything held, 1 on a failure, 2 on a usage error,\n"
    "a DIR that is not a folder or a FILE that cannot be written.\n";

// The steps as script lines.
std::string storm_script_text(const StormSteps& frames) {
    // The frames are stored from index 0 but numbered from 1 in the script, so steps at index 4
    // are written for frame 5. A frame without steps writes no line, yet still counts, which keeps
    // the timing of the later ones.
    std::string out;
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (const ScriptStep& s : frames[f]) out += script_line({static_cast<long long>(f + 1), s});
    return out;
}

}  // namespace

int cmd_monkey(const std::vector<std::string>& args) {
    // Optional so that a missing option can be told from 0, which both accept.
    std::optional<long long> seed, events;
    std::optional<std::string> base;
    std::string kind = "shipped";
    std::string out_file;
    CommandOptions options("monkey", MONKEY_HELP);
    options.number("--seed", 0, "a whole number", seed)
        .number("--events", 0, "a whole number", events)
        .text("--base", base)
        .value("--start",
               [&kind](const std::string& v) -> std::optional<std::string> {
                   // Checked while parsing, so an unknown kind is refused before a folder is made
                   // or a file opened.
                   if (std::find(STORM_FOLDER_KINDS.begin(), STORM_FOLDER_KINDS.end(), v) == STORM_FOLDER_KINDS.end())
                       return "--start is shipped, empty, missing, hostile, readonly or badsettings";
                   kind = v;
                   return std::nullopt;
               })
        .text("--out", out_file);
    if (auto status = options.parse(args)) return *status;
    if (!seed || !events) return options.usage_error("--seed and --events are needed");
    // The journal's name follows from this one: seed 7 without --out gives monkey-7.txt and
    // monkey-7.txt.steps.
    if (out_file.empty()) out_file = "monkey-" + std::to_string(*seed) + ".txt";
    const std::string journal_file = out_file + ".steps";
    if (base && !options.is_base(*base)) return 2;
    // Both are written during the storm, which may run for hours.
    if (!options.can_write(out_file) || !options.can_write(journal_file)) return 2;

    const ProgramFolders shipped = tool_folders();
    // About two events a frame.
    const long long frames = (*events + 1) / 2 + 1;
    RandomInput input(static_cast<unsigned>(*seed));
    // Filled by the storm as it runs. After a failure it is the material for the shortened script,
    // so it must outlive the storm.
    StormSteps played;
    std::optional<StormFailure> failure;
    std::map<std::string, long long> visits;
    // A crash ends the process before anything is reported: the steps played
    // so far are in the journal, which a run that ends well removes.
    std::FILE* journal = std::fopen(journal_file.c_str(), "w");
    // Names the journal before the storm starts, and the flush below pushes the line out of the
    // buffer, so that a crash still leaves word of where the steps are.
    std::printf("monkey: seed %lld from a '%s' folder; the steps go to %s as they are played\n", *seed,
                base ? "given" : kind.c_str(), journal_file.c_str());
    std::fflush(stdout);
    Progress progress("monkey");
    if (base) {
        // The storm borrows the journal and the progress line through plain pointers, so both are
        // made before it and released after it.
        Storm storm(*base);
        storm.journal = journal;
        storm.progress = &progress;
        failure = storm.run(input, frames, &played);
        visits = storm.visits;
    } else {
        // The folder is declared before the storm and so is destroyed after it, which keeps the
        // path valid for as long as the storm uses it.
        StormFolder folder(kind, shipped);
        Storm storm(folder.path);
        storm.journal = journal;
        storm.progress = &progress;
        failure = storm.run(input, frames, &played);
        // Taken out here because the storm ends with this block, while the report on screens comes
        // later.
        visits = storm.visits;
    }
    // Clears the updating line first, so that the results do not land in the middle of it.
    progress.clear();
    // Closed before it is removed, and skipped if it could not be opened. The removal happens
    // after a failed check as well, since the script written below then holds the steps; only a
    // run cut short leaves the journal.
    if (journal) std::fclose(journal);
    std::remove(journal_file.c_str());
    std::string where;
    for (const auto& [name, n] : visits) where += " " + name + " " + std::to_string(n);
    if (!failure) {
        std::printf("monkey: seed %lld, %s, every check held; frames by screen:%s\n", *seed,
                    counted(frames, "frame", "frames").c_str(),
                    where.c_str());
        return 0;
    }
    // Drops whatever was recorded after the failing frame. Frames count from 1, so a failure at
    // frame 12 keeps the 12 entries at indices 0 to 11.
    played.resize(static_cast<std::size_t>(failure->frame));
    std::printf("monkey: seed %lld failed at frame %lld: %s; shortening the steps for at most a minute\n", *seed,
                failure->frame, failure->what.c_str());
    // Shortening may take up to a minute, so the failure is made visible before it begins.
    std::fflush(stdout);
    // Shortened from a fresh folder of the same kind each time: a given
    // folder has changed since.
    if (!base) shrink_storm(played, *failure, kind, shipped, std::chrono::steady_clock::now() + std::chrono::seconds(60));
    // The first line starts with # and records the seed, the kind and what broke; the steps
    // follow. The stream is a temporary that closes at the end of this statement, so the file is
    // complete before its name is printed.
    std::ofstream(out_file) << "# zandrilo-tool monkey --seed " << *seed << " --start " << kind << ": "
                            << failure->what << "\n"
                            << storm_script_text(played);
    std::printf("monkey: seed %lld failed at frame %lld: %s\n", *seed, failure->frame, failure->what.c_str());
    std::printf("monkey: a script that shows it from a fresh '%s' folder: %s\n", kind.c_str(), out_file.c_str());
    return 1;
}

