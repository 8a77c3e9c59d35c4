/*
 * Checks parse_command_line with a table of argument lists, each with the action, values and error
 * text it must lead to. One parameterised test parses a row's arguments and compares the result
 * field by field, after turning absent options into "" or -1. The rows cover both ways of giving a
 * value, which option wins, and the errors, including the values already read when an error is
 * found.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "program/command_line.hpp"

namespace {

using Action = CommandLine::Action;

// Rows are filled by position, so a new field belongs at the end with a default; elsewhere it
// would shift the values of the existing rows.
struct ArgsCase {
    const char* label;
    std::vector<std::string> args;
    Action action;
    const char* base;    // "" when not given
    const char* record;  // "" when not given
    const char* error;   // a part of the message, for Action::Error
    const char* level = "";  // "" when not given
    bool playtest = false;
    int from = -1;  // -1 when not given
};

// GoogleTest finds this function by argument-dependent lookup and prints the label for a row
// instead of the struct's raw bytes.
void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.label; }

class CommandLineTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineTest, ReadsWhatWasAsked) {
    const ArgsCase& c = GetParam();
    const CommandLine cl = parse_command_line(c.args);
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.base.value_or("").string(), c.base);
    EXPECT_EQ(cl.record.value_or("").string(), c.record);
    EXPECT_EQ(cl.level.value_or("").string(), c.level);
    EXPECT_EQ(cl.playtest, c.playtest);
    // -1 can mark a missing column because accepted columns start at 0, as the from_equals_zero
    // row shows.
    EXPECT_EQ(cl.from.value_or(-1), c.from);
    // The values above are compared for failed rows too: base_twice must still hold its first
    // value, "a". The message only has to contain the row's text, and a successful parse must
    // leave it empty.
    if (c.action == Action::Error) {
        EXPECT_NE(cl.error.find(c.error), std::string::npos) << cl.error;
    } else {
        EXPECT_EQ(cl.error, "");
    }
}

// Arguments are read from left to right: --version hides a later --nonsense, but --nonsense before
// --help is an error. The labels become test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineTest,
    ::testing::Values(
        ArgsCase{"none", {}, Action::Run, "", "", ""},
        ArgsCase{"base", {"--base", "some dir"}, Action::Run, "some dir", "", ""},
        ArgsCase{"both_and_equals_form", {"--record", "s.txt", "--base=/tmp/x"}, Action::Run, "/tmp/x", "s.txt", ""},
        ArgsCase{"help", {"--help"}, Action::Help, "", "", ""},
        ArgsCase{"short_help", {"-h"}, Action::Help, "", "", ""},
        ArgsCase{"version", {"--version"}, Action::Version, "", "", ""},
        ArgsCase{"version_wins_over_what_follows", {"--version", "--nonsense"}, Action::Version, "", "", ""},
        ArgsCase{"unknown_option_before_help", {"--nonsense", "--help"}, Action::Error, "", "", "unknown option '--nonsense'"},
        ArgsCase{"unknown_short_option", {"-x"}, Action::Error, "", "", "unknown option '-x'"},
        ArgsCase{"level", {"level1.json"}, Action::Run, "", "", "", "level1.json"},
        ArgsCase{"level_and_base", {"/tmp/a b.json", "--base", "d"}, Action::Run, "d", "", "", "/tmp/a b.json"},
        ArgsCase{"dash_level_after_two_dashes", {"--", "-odd.json"}, Action::Run, "", "", "", "-odd.json"},
        ArgsCase{"two_levels", {"a.json", "b.json"}, Action::Error, "", "", "only one level file, please: 'b.json'",
                 "a.json"},
        ArgsCase{"playtest", {"--playtest", "a.json"}, Action::Run, "", "", "", "a.json", true},
        ArgsCase{"playtest_from", {"a.json", "--playtest", "--from", "40"}, Action::Run, "", "", "", "a.json", true, 40},
        ArgsCase{"from_equals_zero", {"--playtest", "--from=0", "a.json"}, Action::Run, "", "", "", "a.json", true, 0},
        ArgsCase{"playtest_without_level", {"--playtest"}, Action::Error, "", "", "--playtest needs a level file", "",
                 true},
        ArgsCase{"from_without_playtest", {"a.json", "--from", "3"}, Action::Error, "", "", "--from needs --playtest",
                 "a.json", false, 3},
        ArgsCase{"from_not_a_column", {"--playtest", "a.json", "--from", "-1"}, Action::Error, "", "",
                 "--from needs a column from 0 to 1000000, not '-1'", "a.json", true},
        ArgsCase{"from_too_far", {"--playtest", "a.json", "--from", "1000001"}, Action::Error, "", "",
                 "--from needs a column", "a.json", true},
        ArgsCase{"base_without_value", {"--base"}, Action::Error, "", "", "--base needs a value"},
        ArgsCase{"empty_value", {"--record="}, Action::Error, "", "", "--record needs a value"},
        ArgsCase{"base_twice", {"--base", "a", "--base", "b"}, Action::Error, "a", "", "--base given twice"},
        ArgsCase{"longer_name", {"--basement", "a"}, Action::Error, "", "", "unknown option '--basement'"}),
    [](const ::testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.label); });

}  // namespace
