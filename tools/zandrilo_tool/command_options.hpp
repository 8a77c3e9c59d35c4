#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "writable_paths.hpp"

// How every command of the tool reads its arguments, in one pass and in
// order: the first problem is the one reported.
//
//   --help or -h        prints the command's help to stdout; exit status 0
//   --NAME VALUE        an option with a value: the next argument, whatever it is
//   --NAME              a flag
//   --                  the arguments after it are all operands
//   anything else       an operand (LEVEL, FILE...); "-" alone is one
//
// A usage error prints "zandrilo-tool COMMAND: MESSAGE" and a line that points
// to the command's help to stderr; exit status 2. The whole help would bury
// the one line that matters.
class CommandOptions {
public:
    CommandOptions(std::string command, const char* help);

    // Reads an option's value; returns what is wrong with it, or nothing.
    using Reader = std::function<std::optional<std::string>(const std::string& value)>;

    CommandOptions& flag(const std::string& name, bool& to);
    CommandOptions& value(const std::string& name, const Reader& read);
    CommandOptions& text(const std::string& name, std::string& to);
    CommandOptions& text(const std::string& name, std::optional<std::string>& to);
    // A whole number from least on; the error says "NAME needs WANTED, not 'VALUE'".
    CommandOptions& number(const std::string& name, long long least, const std::string& wanted, long long& to);
    CommandOptions& number(const std::string& name, long long least, const std::string& wanted,
                           std::optional<long long>& to);
    // A number of frames from least to the last frame a script may name
    // (MAX_SCRIPT_FRAME, a day): beyond that a run would only seem to hang.
    CommandOptions& frames(const std::string& name, long long least, long long& to);
    CommandOptions& frames(const std::string& name, long long least, std::optional<long long>& to);
    // The name of an output file of one format, told by its ending (".png",
    // ".mp4", in any case): a name for another format is refused, with the
    // names accepted, rather than given content it does not name.
    CommandOptions& output(const std::string& name, const std::string& ending, std::optional<std::string>& to);
    // One operand, which must be given ("no NAME given", "only one NAME, please").
    CommandOptions& operand(const std::string& name, std::string& to);
    // Operands, at least one ("no NAME given").
    CommandOptions& operands(const std::string& name, std::vector<std::string>& to);

    // Reads the arguments: nothing when the command goes on, otherwise the
    // exit status, after the help or the usage error has been printed.
    std::optional<int> parse(const std::vector<std::string>& args) const;

    // Reports a usage error the command finds itself; returns 2.
    int usage_error(const std::string& message) const;

    // Whether path names a regular file that can be opened for reading; when
    // not, prints "zandrilo-tool COMMAND: PATH: cannot be read: REASON".
    bool is_file(const std::string& path) const;
    // The same for a folder ("is not a folder").
    bool is_folder(const std::string& path) const;
    // Whether the folder --base names is there; when not, prints
    // "zandrilo-tool COMMAND: --base DIR is not a folder", as 'zandrilo --base'
    // says it: a folder that is not there is a mistake in the command, not
    // one to make.
    bool is_base(const std::string& dir) const;

    // Whether a file can be written at path (see why_unwritable); when not,
    // prints "zandrilo-tool COMMAND: PATH: cannot be written: REASON". Every
    // output path is checked so before the work starts, which may be long.
    bool can_write(const std::string& path) const;
    // Prints the same line for a write that failed.
    void cannot_write(const std::string& path) const;

    // Prints "zandrilo-tool COMMAND: MESSAGE" to stderr.
    void error(const std::string& message) const;

private:
    struct Option {
        std::string name;
        bool takes_value;
        Reader read;  // with the value, or with an empty string for a flag
    };
    const Option* find(const std::string& name) const;

    std::string command_;
    const char* help_;
    std::vector<Option> options_;
    std::string operand_name_;
    std::function<void(const std::string&)> add_operand_;
    bool many_operands_ = false;
};


// A picture of one frame: "FRAME:FILE", the frame counted from 1.
struct ShotRequest {
    long long frame;
    std::string file;
};

// The reader of a repeatable --shot FRAME:FILE.png.
CommandOptions::Reader shot_reader(const std::string& name, std::vector<ShotRequest>& to);

// Whether a file name ends in ending (".png"), in any case.
bool has_ending(const std::string& file, const std::string& ending);
// "NAME writes FORMAT files: give a name ending in ENDING, not 'VALUE'".
std::string wrong_ending(const std::string& name, const std::string& ending, const std::string& value);
