/*
 * Reads the arguments once, left to right, into a CommandLine that says what the program is to do.
 * Help, version and the first error each end the reading at once, so whichever comes first wins:
 * an unknown option before --help is an error, while one after it goes unnoticed.
 */
#include "app/command_line.hpp"

const char* const PROGRAM_HELP =
    "usage: zandrilo [--base DIR] [--record FILE]\n"
    "       zandrilo --help | --version\n"
    "\n"
    "Builds and play-tests side-scrolling obstacle courses, in one window.\n"
    "\n"
    "  --base DIR     use DIR as the program's own folder: its assets/, levels/\n"
    "                 and settings.json\n"
    "  --record FILE  write the session's input events to FILE, in the form that\n"
    "                 'zandrilo-tool drive' replays\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Without --base: when assets/ lies beside the program (a build folder), its\n"
    "levels/ and settings.json are kept there too. An installed program reads its\n"
    "assets from ../share/games/zandrilo beside its bin/ folder and keeps levels/\n"
    "and settings.json in $XDG_DATA_HOME/zandrilo (~/.local/share/zandrilo when\n"
    "unset), where the first start copies the sample levels.\n"
    "\n"
    "Exit status: 0 when the window is closed or after --help or --version, 1 when\n"
    "the window cannot be opened or no folder can be found for the levels, 2 on a\n"
    "usage error.\n";

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine cl;
    auto fail = [&cl](std::string why) {
        cl.action = CommandLine::Action::Error;
        cl.error = std::move(why);
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            cl.action = CommandLine::Action::Help;
            return cl;
        }
        if (a == "--version") {
            cl.action = CommandLine::Action::Version;
            return cl;
        }
        // Without an equals sign find gives npos and name is the whole argument, so --base DIR and
        // --base=DIR meet here.
        const std::string name = a.substr(0, a.find('='));
        if (name != "--base" && name != "--record") {
            // A lone dash is too short to be an option and is reported as an unexpected argument.
            if (a.size() > 1 && a[0] == '-') return fail("unknown option '" + a + "'");
            return fail("unexpected argument '" + a + "'");
        }
        std::string value;
        if (name.size() < a.size()) {
            value = a.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is consumed whatever it looks like: --base --help makes the folder
            // --help.
            value = args[++i];
        } else {
            return fail(name + " needs a value");
        }
        if (value.empty()) return fail(name + " needs a value");
        std::optional<std::filesystem::path>& slot = name == "--base" ? cl.base : cl.record;
        // An empty value was refused above, so a filled slot can only mean an earlier use of the
        // same option.
        if (slot) return fail(name + " given twice");
        slot = value;
    }
    return cl;
}
