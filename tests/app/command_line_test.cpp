/*
 * Runs parse_command_line over a table of argument lists and compares the action, the two paths
 * and the error text with what each row expects. One parameterised body serves all rows, so a new
 * case needs only a new row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace {

using Action = CommandLine::Action;

struct ArgsCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* label;
    std::vector<std::string> args;
    Action action;
    const char* base;    // "" when not given
    const char* record;  // "" when not given
    const char* error;   // a part of the message, for Action::Error
};

// GoogleTest finds this by argument-dependent lookup and prints the label where it would otherwise
// dump the struct's bytes.
void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.label; }

class CommandLineTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineTest, ReadsWhatWasAsked) {
    const ArgsCase& c = GetParam();
    const CommandLine cl = parse_command_line(c.args);
    EXPECT_EQ(cl.action, c.action);
    // An absent path and an empty one both compare equal to "", so a row cannot tell them apart.
    EXPECT_EQ(cl.base.value_or("").string(), c.base);
    EXPECT_EQ(cl.record.value_or("").string(), c.record);
    if (c.action == Action::Error) {
        // An error row needs a non-empty part here, since an empty string is found in any message.
        EXPECT_NE(cl.error.find(c.error), std::string::npos) << cl.error;
    } else {
        EXPECT_EQ(cl.error, "");
    }
}

// The base_twice row expects the first value to be kept beside the error, and longer_name makes
// sure that --base is not matched as a mere prefix.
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
        ArgsCase{"argument", {"level1.json"}, Action::Error, "", "", "unexpected argument 'level1.json'"},
        ArgsCase{"base_without_value", {"--base"}, Action::Error, "", "", "--base needs a value"},
        ArgsCase{"empty_value", {"--record="}, Action::Error, "", "", "--record needs a value"},
        ArgsCase{"base_twice", {"--base", "a", "--base", "b"}, Action::Error, "a", "", "--base given twice"},
        ArgsCase{"longer_name", {"--basement", "a"}, Action::Error, "", "", "unknown option '--basement'"}),
    [](const ::testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.label); });

}  // namespace
