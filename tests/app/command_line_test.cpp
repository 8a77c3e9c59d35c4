#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace {

using Action = CommandLine::Action;

struct ArgsCase {
    std::vector<std::string> args;
    Action action;
    const char* base;    // "" when not given
    const char* record;  // "" when not given
    const char* error;   // a part of the message, for Action::Error
};

class CommandLineTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineTest, ReadsWhatWasAsked) {
    const ArgsCase& c = GetParam();
    const CommandLine cl = parse_command_line(c.args);
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.base.value_or("").string(), c.base);
    EXPECT_EQ(cl.record.value_or("").string(), c.record);
    if (c.action == Action::Error) {
        EXPECT_NE(cl.error.find(c.error), std::string::npos) << cl.error;
    } else {
        EXPECT_EQ(cl.error, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineTest,
    ::testing::Values(
        ArgsCase{{}, Action::Run, "", "", ""},
        ArgsCase{{"--base", "some dir"}, Action::Run, "some dir", "", ""},
        ArgsCase{{"--record", "s.txt", "--base=/tmp/x"}, Action::Run, "/tmp/x", "s.txt", ""},
        ArgsCase{{"--help"}, Action::Help, "", "", ""},
        ArgsCase{{"-h"}, Action::Help, "", "", ""},
        ArgsCase{{"--version"}, Action::Version, "", "", ""},
        ArgsCase{{"--version", "--nonsense"}, Action::Version, "", "", ""},
        ArgsCase{{"--nonsense", "--help"}, Action::Error, "", "", "unknown option '--nonsense'"},
        ArgsCase{{"-x"}, Action::Error, "", "", "unknown option '-x'"},
        ArgsCase{{"level1.json"}, Action::Error, "", "", "unexpected argument 'level1.json'"},
        ArgsCase{{"--base"}, Action::Error, "", "", "--base needs a value"},
        ArgsCase{{"--record="}, Action::Error, "", "", "--record needs a value"},
        ArgsCase{{"--base", "a", "--base", "b"}, Action::Error, "a", "", "--base given twice"},
        ArgsCase{{"--basement", "a"}, Action::Error, "", "", "unknown option '--basement'"}));

}  // namespace
