/*
 * Turns the program's arguments into one CommandLine and holds the help text that describes them.
 * A single pass over the arguments fills the fields, and the rules that tie options together are
 * checked once it has ended. The first mistake found ends the parsing with an Error action and its
 * message, while help and version requests return as soon as they are met. Nothing is opened or
 * looked up on disk here, so a path that does not exist still parses.
 */
#include "program/command_line.hpp"

#include "script/event_script.hpp"
#include "storage/level/level_document.hpp"

// The 20 columns named under --from are FROM_LOOKAHEAD in the solver, written out by hand:
// changing that constant means changing this text too.
const char* const PROGRAM_HELP =
    "usage: zandrilo [--base DIR] [--record FILE] [LEVEL.json]\n"
    "       zandrilo [--base DIR] --playtest LEVEL.json [--from COLUMN]\n"
    "       zandrilo --help | --version\n"
    "\n"
    "Builds and play-tests side-scrolling obstacle courses, in one window.\n"
    "\n"
    "  LEVEL.json     open that level file in the editor at once, wherever it\n"
    "                 lives; saves and the close write go back to it, and\n"
    "                 leaving the editor goes to the level list. A file not\n"
    "                 there yet, in a folder that takes files, is a new level\n"
    "                 the first save writes; any other file that cannot be\n"
    "                 read as a level is named on the title screen and never\n"
    "                 written\n"
    "  --playtest     play LEVEL.json at once; leaving the play-test goes to\n"
    "                 its editor\n"
    "  --from COLUMN  start that play-test about a second before the\n"
    "                 player's box first reaches COLUMN (the column holding\n"
    "                 its right edge), in the state a run the search of\n"
    "                 'zandrilo-tool solve' finds has there: the search goes\n"
    "                 20 columns past COLUMN, no further, and takes the run\n"
    "                 with the fewest presses alive there (or the one that\n"
    "                 gets furthest). When that run does not reach COLUMN\n"
    "                 alive, it starts there in the level's start state,\n"
    "                 past the column where the run died. Every death\n"
    "                 restarts there; standard error says which start it is\n"
    "  --base DIR     use DIR as the program's own folder: its assets/, levels/\n"
    "                 and settings.json\n"
    "  --record FILE  write the session's input events to FILE, in the form that\n"
    "                 'zandrilo-tool drive' replays\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Without --base: when assets/ lies beside the program (a build folder), its\n"
    "levels/ and settings.json are kept there too. An installed program reads its\n"
    "assets from ../share/games/zandrilo beside its bin/ (or, packaged, games/)\n"
    "folder and keeps levels/ and settings.json in $XDG_DATA_HOME/zandrilo\n"
    "(~/.local/share/zandrilo when unset), where the first start copies the\n"
    "sample levels.\n"
    "\n"
    "The window can be resized and maximised: the 1280 x 720 picture is shown\n"
    "scaled to fit, with bars where it does not reach, and clicks land on what\n"
    "they point at. It opens no larger than the screen's free area.\n"
    "\n"
    "Exit status: 0 when the window is closed or after --help or --version, 1 when\n"
    "the window cannot be opened or no folder can be found for the levels, 2 on a\n"
    "usage error.\n";

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    // Returns a copy of cl, so a caller can leave with it in one statement; fields filled before
    // the mistake keep their values.
    auto fail = [&cl](std::string why) {
        cl.action = CommandLine::Action::Error;
        cl.error = std::move(why);
        return cl;
    };
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" and an empty argument are not options, so both count as the level file.
        const bool option = !options_done && a.size() > 1 && a[0] == '-';
        if (option && (a == "--help" || a == "-h")) {
            // Later arguments are not looked at, so a mistake after --help goes unreported, while
            // one before it wins.
            cl.action = CommandLine::Action::Help;
            return cl;
        }
        if (option && a == "--version") {
            cl.action = CommandLine::Action::Version;
            return cl;
        }
        if (option && a == "--") {
            // From here on a name that starts with a dash can be given as the level, as in "--
            // -a.json".
            options_done = true;
            continue;
        }
        if (option && a == "--playtest") {
            cl.playtest = true;
            continue;
        }
        if (!option) {
            if (cl.level) return fail("only one level file, please: '" + a + "'");
            cl.level = a;
            continue;
        }
        // Cut at the first '=', so "--base=a=b" gives the value "a=b"; without one, find returns
        // npos and the whole argument is the name. "--playtest=x" ends up here too and is refused
        // as unknown.
        const std::string name = a.substr(0, a.find('='));
        if (name != "--base" && name != "--record" && name != "--from") return fail("unknown option '" + a + "'");
        std::string value;
        if (name.size() < a.size()) {
            value = a.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--record --help" records to a
            // file called "--help". Advancing i keeps it from being read again as an argument of
            // its own.
            value = args[++i];
        } else {
            return fail(name + " needs a value");
        }
        if (value.empty()) return fail(name + " needs a value");
        if (name == "--from") {
            if (cl.from) return fail("--from given twice");
            const auto column = parse_whole_number(value);
            // The range is checked before the cast to int below, so a large number is refused
            // rather than narrowed.
            if (!column || *column < 0 || *column > MAX_GRID_COORD)
                return fail("--from needs a column from 0 to " + std::to_string(MAX_GRID_COORD) + ", not '" + value + "'");
            cl.from = static_cast<int>(*column);
            continue;
        }
        // Only --base and --record get this far; the reference lets both share the check for
        // repeats and the store.
        std::optional<std::filesystem::path>& slot = name == "--base" ? cl.base : cl.record;
        if (slot) return fail(name + " given twice");
        slot = value;
    }
    // Checked after the loop because the order is free: "--from 17 a.json --playtest" is accepted.
    if (cl.playtest && !cl.level) return fail("--playtest needs a level file");
    if (cl.from && !cl.playtest) return fail("--from needs --playtest");
    return cl;
}
