#pragma once

#include <filesystem>
#include <string>

#include "storage/folders/paths.hpp"

// The installed data folder as seen from the folder of an installed
// executable (bin/ and share/ side by side under one prefix). It is not
// share/zandrilo, which under the prefix ~/.local is the user's own folder.
inline constexpr const char* INSTALLED_DATA_FROM_BIN = "../share/games/zandrilo";
// The sample levels inside it, apart from any folder the user's levels live in.
inline constexpr const char* INSTALLED_SAMPLES = "samples";

// The environment variables that say where a user's own data and state
// live; an empty string stands for an unset variable.
struct UserEnvironment {
    std::string xdg_data_home;
    std::string home;
    std::string xdg_state_home;

    static UserEnvironment of_this_process();
};

// Where the program finds its assets and keeps its levels and settings.
struct ProgramFolders {
    // assets/ and its folders, levels/ and settings.json.
    Paths paths;
    // The sample levels that ship with the program: the levels folder itself
    // for a program run from its own folder, the installed copy otherwise.
    std::filesystem::path samples;
    // True for an installed program, whose levels and settings live in the
    // user's data folder (paths.base), made on its first start.
    bool in_user_folder = false;
    // Why no folder could be chosen for the user's levels; empty when one was.
    std::string error;
};

// Decides where a program whose executable lies in `exe_dir` keeps its files.
// With assets/ beside the executable (a build folder, an unpacked copy)
// everything but the history stays beside it. Otherwise, when the installed
// data folder exists, the assets are read from there and the levels and
// settings live in $XDG_DATA_HOME/zandrilo, or ~/.local/share/zandrilo when
// that is unset or not absolute. Either way the levels' history is in
// $XDG_STATE_HOME/zandrilo/history (~/.local/state likewise); only when the
// environment names neither, in the program's own folder. Reads the file
// system but writes nothing.
ProgramFolders locate_program_folders(const std::filesystem::path& exe_dir, const UserEnvironment& env) noexcept;

// The folder DIR treated as the program's own: assets/, levels/,
// settings.json and history/ inside it, as given on a command line.
ProgramFolders folders_in(const std::filesystem::path& dir) noexcept;

// For an installed program: makes the user's data folder, and a levels/
// holding copies of the sample levels when there is no levels/ yet, so that
// levels a user deleted stay deleted. Clears what a start killed while it
// copied left behind. Starts at once take their turns. Does nothing for any
// other layout. Returns what went wrong, empty when nothing did.
std::string prepare_user_folder(const ProgramFolders& folders) noexcept;
