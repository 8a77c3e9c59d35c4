// The bash completion of both programs, run by bash as its completion would
// run it, and held to the commands and options the programs take.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/command_line.hpp"
#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

using tool_run::Result;

class Completion : public tool_run::ToolTest {
protected:
    // One entry of each kind a filter might tell apart: a level, a picture, some other file and a
    // folder. The expected sets in the file tests are picked from these four names, so a file
    // added here changes what several cases must list.
    void SetUp() override {
        write("level.json", "{}");
        write("shot.png", "");
        write("notes.txt", "");
        std::filesystem::create_directories(dir / "sub");
    }

    // What bash offers for the words, the last being completed, from the
    // completion script loaded in a plain shell in the test's folder.
    std::set<std::string> offered(const std::vector<std::string>& words) {
        // Only the exact word zandrilo picks the program's function; any other first word gets the
        // tool's.
        const std::string function = words.front() == "zandrilo" ? "_zandrilo" : "_zandrilo_tool";
        std::string array;
        // Quoting keeps an empty last word as an array element of its own. For {"zandrilo-tool",
        // ""} the array has two elements and COMP_CWORD is 1, the empty word. The list must hold
        // at least one word, as front() and size() - 1 rely on it.
        for (const std::string& w : words) array += " " + tool_run::quoted(w);
        // The && chain makes a script that fails to load, or a function that returns an error, end
        // bash with a status other than 0, which the pclose check reports.
        const std::string script = "source " + tool_run::quoted(SCRIPT.string()) + " && COMP_WORDS=(" + array +
                                   ") && COMP_CWORD=" + std::to_string(words.size() - 1) + " && " + function +
                                   " && printf '%s\\n' \"${COMPREPLY[@]}\"";
        // The script is quoted a second time here because popen's own shell reads the whole
        // command first and must hand it to bash as one argument. The cd comes first so that file
        // names are completed from the test's folder.
        const std::string command =
            "cd " + tool_run::quoted(dir.path().string()) + " && bash --norc -c " + tool_run::quoted(script);
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
            EXPECT_EQ(pclose(pipe), 0) << command;
        }
        // A set, since neither the order of the offers nor a repeated one matters. With nothing
        // offered, printf still prints one blank line, which is dropped below so that the result
        // is an empty set.
        std::set<std::string> names;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) names.insert(line);
        return names;
    }

    const std::filesystem::path SCRIPT = source_dir() / "dist/completion/zandrilo.bash";
};

// The --NAME words of a help's usage lines, up to the first blank line.
std::set<std::string> usage_options(const std::string& help) {
    // Without a blank line find gives npos and substr keeps the whole text. Options named only in
    // the text after the usage lines are not counted.
    const std::string usage = help.substr(0, help.find("\n\n"));
    const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

TEST_F(Completion, OffersTheToolsCommandsAndEachCommandsOptions) {
    // The commands as the tool's help lists them, two spaces in.
    const Result help = run("--help", {});
    std::set<std::string> commands = {"--help", "--version"};
    // Exactly two spaces, then the name, then a space: a line indented deeper does not match, as
    // its third character is a space.
    const std::regex listed("^  ([a-z-]+) ");
    for (const std::string& line : help.lines)
        if (std::smatch m; std::regex_search(line, m, listed)) commands.insert(m[1]);
    // Two of the names are put in by hand, so this asks for at least seven more from the help. If
    // the list's layout changed and nothing matched, the loop below would otherwise check no
    // command and pass.
    ASSERT_GT(commands.size(), 8u) << help.out;
    EXPECT_EQ(offered({"zandrilo-tool", ""}), commands);
    EXPECT_EQ(offered({"zandrilo-tool", "bench-s"}), std::set<std::string>{"bench-save"});

    for (const std::string& command : commands) {
        // These two stand in the set only because they are offered in a command's place; they have
        // no options of their own to ask for.
        if (command.starts_with("--")) continue;
        SCOPED_TRACE(command);
        std::set<std::string> options = usage_options(run(command, {"--help"}).out);
        EXPECT_FALSE(options.empty());
        // Offered after each command even where its usage lines leave it out; where they name it,
        // the insert changes nothing.
        options.insert("--help");
        EXPECT_EQ(offered({"zandrilo-tool", command, "--"}), options);
    }

    const std::set<std::string> program_options = usage_options(PROGRAM_HELP);
    // Shows that the pattern found options in the help at all, before the set is used as the
    // expected answer.
    EXPECT_TRUE(program_options.contains("--base")) << PROGRAM_HELP;
    EXPECT_EQ(offered({"zandrilo", "-"}), program_options);
}

// The words as typed, the last being completed, and the exact set that must come back: one offer
// too many fails as one too few does.
struct CompletionCase {
    std::vector<std::string> words;
    std::set<std::string> offered;
};

TEST_F(Completion, OffersTheFilesAndValuesEachArgumentTakes) {
    // In the --shot case the colon is a word of its own because bash splits words at it: 5: with
    // nothing after it arrives as "5", ":" and "". An empty set means that nothing may be offered,
    // as for a number or an unknown command. Words before the last need not name real files, as
    // s.txt shows.
    const std::vector<CompletionCase> cases = {
        {{"zandrilo-tool", "check", ""}, {"level.json", "sub"}},
        {{"zandrilo-tool", "sim", "level.json", "--input", ""}, {"level.json", "shot.png", "notes.txt", "sub"}},
        {{"zandrilo-tool", "sim", "level.json", "--shot", "5", ":", ""}, {"shot.png", "sub"}},
        {{"zandrilo-tool", "sim", "level.json", "--frames", ""}, {}},
        {{"zandrilo-tool", "drive", ""}, {"level.json", "shot.png", "notes.txt", "sub"}},
        {{"zandrilo-tool", "drive", "s.txt", "--base", ""}, {"sub"}},
        {{"zandrilo-tool", "bench-list", ""}, {"sub"}},
        {{"zandrilo-tool", "solve", "level.json", "--settings", "l"}, {"level.json"}},
        {{"zandrilo-tool", "solve", "level.json", "--picture", ""}, {"shot.png", "sub"}},
        {{"zandrilo-tool", "monkey", "--start", "h"}, {"hostile"}},
        {{"zandrilo-tool", "monkey", ""}, {"--seed", "--events", "--base", "--start", "--out", "--help"}},
        {{"zandrilo-tool", "nonsense", ""}, {}},
        {{"zandrilo", ""}, {"level.json", "sub"}},
        {{"zandrilo", "--playtest", ""}, {"level.json", "sub"}},
        {{"zandrilo", "--base", ""}, {"sub"}},
        {{"zandrilo", "--record", "n"}, {"notes.txt"}},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(offered(c.words), c.offered);
    }
}

}  // namespace
