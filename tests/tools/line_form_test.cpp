// The reader of the tool's figure lines: the bench tests trust it to refuse a
// line of another form, so its refusals are checked here.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/line_form.hpp"

namespace {

TEST(LineForm, GivesThePlaceholdersOfAWholeMatchAndRefusesEveryOtherLine) {
    using Fields = std::optional<std::vector<std::string>>;
    const char* form = "a={n} b={n.d} c={n.dd}";
    struct Case {
        const char* line;
        Fields expected;
    };
    const Case cases[] = {
        {"a=12 b=3.4 c=56.78", std::vector<std::string>{"12", "3.4", "56.78"}},
        {"a=0 b=0.0 c=0.00", std::vector<std::string>{"0", "0.0", "0.00"}},
        {"a= b=3.4 c=56.78", std::nullopt},       // no digits
        {"a=12 b=3 c=56.78", std::nullopt},       // no point
        {"a=12 b=3.45 c=56.78", std::nullopt},    // a decimal too many
        {"a=12 b=3.4 c=56.7", std::nullopt},      // a decimal too few
        {"a=12 b=.4 c=56.78", std::nullopt},      // no digits before the point
        {"a=-1 b=3.4 c=56.78", std::nullopt},     // a sign is not a digit
        {"a=12 b=3.4 c=56.78 ", std::nullopt},    // more after the form
        {"a=12 b=3.4", std::nullopt},             // the line ends early
        {"a=12  b=3.4 c=56.78", std::nullopt},    // another character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line_form::match(c.line, form), c.expected) << c.line;
    }
    EXPECT_THROW(line_form::match("a=1", "a={x}"), std::invalid_argument);
    EXPECT_THROW(line_form::match("a=1", "a={n"), std::invalid_argument);
}

}  // namespace
