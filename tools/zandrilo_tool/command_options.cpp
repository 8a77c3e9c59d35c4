/*
 * Declares a command's options by chained calls, then reads an argument list against them. A
 * declaring call stores a name with a closure that refers to the caller's variable, and parse runs
 * those closures as it meets the names, so the variables must outlive parse. A closure returns
 * nothing on success or a message, which parse turns into exit status 2 through usage_error. The
 * path checks at the end print through error and return false, leaving the exit status to the
 * caller.
 */
#include "command_options.hpp"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "script/event_script.hpp"
#include "storage/files/whole_file_read.hpp"

CommandOptions::CommandOptions(std::string command, const char* help) : command_(std::move(command)), help_(help) {}

// Writes to only when the flag is met and has no form that clears it, so the caller must give the
// variable its starting value.
CommandOptions& CommandOptions::flag(const std::string& name, bool& to) {
    options_.push_back({name, false, [&to](const std::string&) -> std::optional<std::string> {
                            to = true;
                            return std::nullopt;
                        }});
    return *this;
}

CommandOptions& CommandOptions::value(const std::string& name, const Reader& read) {
    options_.push_back({name, true, read});
    return *this;
}

CommandOptions& CommandOptions::text(const std::string& name, std::string& to) {
    return value(name, [&to](const std::string& v) -> std::optional<std::string> {
        to = v;
        return std::nullopt;
    });
}

// The optional stays empty when the option is absent, so a command can tell that from an empty
// value given on the command line.
CommandOptions& CommandOptions::text(const std::string& name, std::optional<std::string>& to) {
    return value(name, [&to](const std::string& v) -> std::optional<std::string> {
        to = v;
        return std::nullopt;
    });
}

namespace {

// Reads a whole number from least to most into to (a number or an optional one).
template <typename To>
CommandOptions::Reader whole_number(const std::string& name, long long least, long long most,
                                    const std::string& wanted, To& to) {
    return [name, least, most, wanted, &to](const std::string& v) -> std::optional<std::string> {
        const auto n = parse_whole_number(v);
        // Both bounds are accepted: with least 0 and most 10, 0 and 10 pass while 11 is refused.
        // The variable is written after the tests, so a refused value leaves it as it was.
        if (!n || *n < least || *n > most) return name + " needs " + wanted + ", not '" + escape_script_text(v) + "'";
        to = *n;
        return std::nullopt;
    };
}

std::string frames_wanted(long long least) {
    return "a whole number of frames from " + std::to_string(least) + " to " + std::to_string(MAX_SCRIPT_FRAME);
}

}  // namespace

CommandOptions& CommandOptions::number(const std::string& name, long long least, const std::string& wanted,
                                       long long& to) {
    return value(name, whole_number(name, least, LLONG_MAX, wanted, to));
}

CommandOptions& CommandOptions::number(const std::string& name, long long least, const std::string& wanted,
                                       std::optional<long long>& to) {
    return value(name, whole_number(name, least, LLONG_MAX, wanted, to));
}

CommandOptions& CommandOptions::frames(const std::string& name, long long least, long long& to) {
    return value(name, whole_number(name, least, MAX_SCRIPT_FRAME, frames_wanted(least), to));
}

CommandOptions& CommandOptions::frames(const std::string& name, long long least, std::optional<long long>& to) {
    return value(name, whole_number(name, least, MAX_SCRIPT_FRAME, frames_wanted(least), to));
}

// ending must be in lower case, since only the file's letters are lowered. For out/A.PNG and .png,
// characters 5 to 8 match and character 4, the A, is not a slash, so it passes; out/.png fails on
// the slash.
bool has_ending(const std::string& file, const std::string& ending) {
    if (file.size() <= ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(file[file.size() - ending.size() + i])) != ending[i]) return false;
    // A name that is only the ending names no file but a hidden one.
    return file[file.size() - ending.size() - 1] != '/';
}

std::string wrong_ending(const std::string& name, const std::string& ending, const std::string& value) {
    std::string format = ending.substr(1);
    for (char& c : format) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + " writes " + format + " files: give a name ending in " + ending + ", not '" +
           escape_script_text(value) + "'";
}

CommandOptions& CommandOptions::output(const std::string& name, const std::string& ending,
                                       std::optional<std::string>& to) {
    return value(name, [name, ending, &to](const std::string& v) -> std::optional<std::string> {
        if (!has_ending(v, ending)) return wrong_ending(name, ending, v);
        to = v;
        return std::nullopt;
    });
}

// Shares its three fields with operands, so the later call of the two replaces the earlier. A set
// add_operand_ is also how parse knows that the command takes operands.
CommandOptions& CommandOptions::operand(const std::string& name, std::string& to) {
    operand_name_ = name;
    many_operands_ = false;
    add_operand_ = [&to](const std::string& v) { to = v; };
    return *this;
}

CommandOptions& CommandOptions::operands(const std::string& name, std::vector<std::string>& to) {
    operand_name_ = name;
    many_operands_ = true;
    add_operand_ = [&to](const std::string& v) { to.push_back(v); };
    return *this;
}

// The first match wins, so a name declared twice keeps its first reader. The pointer goes into
// options_ and holds until another option is added.
const CommandOptions::Option* CommandOptions::find(const std::string& name) const {
    for (const Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

int CommandOptions::usage_error(const std::string& message) const {
    std::fprintf(stderr, "zandrilo-tool %s: %s\nTry 'zandrilo-tool %s --help'.\n", command_.c_str(), message.c_str(),
                 command_.c_str());
    return 2;
}

void CommandOptions::error(const std::string& message) const {
    std::fprintf(stderr, "zandrilo-tool %s: %s\n", command_.c_str(), message.c_str());
}

// Variables are written as the arguments are met, not at the end: for --frames 5 --help, the frame
// count is already 5 when the help is printed and 0 returned. After an early return the caller
// must not go on with them.
std::optional<int> CommandOptions::parse(const std::vector<std::string>& args) const {
    bool options_done = false;
    std::size_t operand_count = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The length test lets a lone dash and an empty argument through as operands.
        const bool looks_like_option = !options_done && a.size() > 1 && a[0] == '-';
        if (looks_like_option && (a == "--help" || a == "-h")) {
            std::fputs(help_, stdout);
            return 0;
        }
        if (looks_like_option && a == "--") {
            options_done = true;
            continue;
        }
        if (looks_like_option) {
            const Option* option = find(a);
            // A command without operands names whatever it does not know
            // an argument.
            if (!option) return usage_error((add_operand_ ? "unknown option '" : "unknown argument '") + a + "'");
            std::string v;
            if (option->takes_value) {
                if (i + 1 >= args.size()) return usage_error(a + " needs a value");
                // Taking the value here keeps it from being read as an option: --open --help
                // stores --help as the text.
                v = args[++i];
            }
            if (auto problem = option->read(v)) return usage_error(*problem);
            continue;
        }
        if (!add_operand_) return usage_error("unknown argument '" + a + "'");
        if (operand_count > 0 && !many_operands_) return usage_error("only one " + operand_name_ + ", please");
        add_operand_(a);
        ++operand_count;
    }
    // Checked after the loop, so --help works without the operand and a bad option is reported
    // ahead of a missing operand.
    if (add_operand_ && operand_count == 0) return usage_error("no " + operand_name_ + " given");
    return std::nullopt;
}

CommandOptions::Reader shot_reader(const std::string& name, std::vector<ShotRequest>& to) {
    return [name, &to](const std::string& v) -> std::optional<std::string> {
        const auto colon = v.find(':');
        // Splits at the first colon, so 5:a:b.png is frame 5 and file a:b.png. Without a colon
        // frame is empty, and the test below stops there before colon + 1 could wrap to 0.
        const auto frame = colon == std::string::npos ? std::nullopt : parse_whole_number(v.substr(0, colon));
        if (!frame || *frame < 1 || *frame > MAX_SCRIPT_FRAME || colon + 1 >= v.size())
            return name + " needs FRAME:FILE.png with a frame from 1 to " + std::to_string(MAX_SCRIPT_FRAME) +
                   ", not '" + escape_script_text(v) + "'";
        const std::string file = v.substr(colon + 1);
        if (!has_ending(file, ".png")) return wrong_ending(name, ".png", file);
        to.push_back({*frame, file});
        return std::nullopt;
    };
}

bool CommandOptions::is_file(const std::string& path) const {
    std::error_code ec;
    // The type is tested before opening, because opening a FIFO for reading can block until
    // something opens it for writing.
    if (std::filesystem::is_regular_file(path, ec) && std::ifstream(path).is_open()) return true;
    error(path + ": cannot be read: " + why_unreadable(path));
    return false;
}

bool CommandOptions::is_folder(const std::string& path) const {
    struct stat st {};
    const bool stated = ::stat(path.c_str(), &st) == 0;
    // stat follows links, so a link to a folder passes. Below, errno is read only when stat
    // failed, as it tells nothing after a success.
    if (stated && S_ISDIR(st.st_mode)) return true;
    error(path + ": cannot be read: " + (stated ? "is not a folder" : std::strerror(errno)));
    return false;
}

bool CommandOptions::is_base(const std::string& dir) const {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    error("--base " + dir + " is not a folder");
    return false;
}

bool CommandOptions::can_write(const std::string& path) const {
    // An empty reason means the path can be written.
    if (why_unwritable(path).empty()) return true;
    cannot_write(path);
    return false;
}

void CommandOptions::cannot_write(const std::string& path) const { error(cannot_be_written(path)); }

