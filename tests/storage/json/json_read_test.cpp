/*
 * Pins which JSON texts and files are accepted and what an accepted one turns into. The text tests
 * call parse_json_text and look at the optional it returns, empty for a refused text; where the
 * number kinds or infinities matter they pass the value on to to_file_text, and one test parses
 * that output again. The file tests write into a temporary folder and show that
 * read_json_object_file is the narrower reader: both need valid JSON, but it also needs an object
 * at the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/json/json_value_text.hpp"
#include "support/temp_dir.hpp"

using nlohmann::ordered_json;

namespace {

// The object is the first level and the brackets make up the rest, so nested(3) is {"a": [[]]}.
// The depth must be at least 1, because depth - 1 is unsigned and would wrap at 0.
std::string nested(std::size_t depth) {
    return "{\"a\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(ParseJsonText, RefusesWhatIsNotOneJsonValue) {
    const char* const bad[] = {
        "",
        "   ",
        "{",
        "{\"a\": 1} {}",
        "{\"a\": NaN}",
        "{\"a\": Infinity}",
        "{\"a\": 1e400.5}",
        "{\"a\": 01e400}",
        "{\"a\": 1e400e1}",
        "{\"a\": --1e400}",
        "{\"a\": 1e400x}",
        "{\"a\": \"\\ud800\"}",
        "{\"a\": \"\xff\"}",
        "{\"a\": \"\xc3\"}",
        "{\"a\": \"\xed\xa0\x80\"}",
        "{\"a\": \"tab\there\"}",
        "{'a': 1}",
        "{\"a\": 1,}",
        "// note\n{}",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(parse_json_text(text).has_value()) << text;
    }
}

// The library stops at a NUL byte as if the text ended there; what follows
// must not be silently dropped.
TEST(ParseJsonText, ANulByteAnywhereIsDamage) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after each NUL. As plain C strings these texts would end at the
    // first NUL, and the part being tested would never reach the parser.
    const std::string bad[] = {
        "{\"name\":\"kept\"}\0{\"objects\": [1, 2]}"s,
        "{\"name\":\"kept\"}\0"s,
        "{\"name\":\"kept\"}\n\0\n"s,
        "\0{}"s,
        "{\"name\":\"a\0b\"}"s,
        "{\"n\": 1\0}"s,
    };
    for (const auto& text : bad) EXPECT_FALSE(parse_json_text(text).has_value()) << text.size();
    // The escape is six ordinary characters in the text, so a NUL inside a string value is allowed
    // as long as it is spelled this way.
    EXPECT_TRUE(parse_json_text("{\"name\": \"a\\u0000b\"}").has_value());
}

// A number too large for a double reads as an infinity of its sign, where
// ever it stands, and is written so that it reads back the same.
TEST(ParseJsonText, NumbersBeyondADoubleReadAsInfinityAndRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"1e400", inf},
        {"-1e400", -inf},
        {"1E+400", inf},
        {"-0.5e310", -inf},
        {"123.456e99999999999999999999", inf},
        {"1" + std::string(400, '0'), inf},
        {"-" + std::string(400, '9') + ".5", -inf},
        {"0.00001e314", inf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1000e-400", 0.0},
        {"0e999", 0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        // The spellings the reader uses inside stay plain zeros.
        {"0E-0", 0.0},
        {"-0E-0", -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The number stands once in a list and once in a nested object, so handling of huge
        // numbers cannot depend on place. The string beside them holds the same spelling after an
        // escaped quote and must come through untouched.
        const std::string doc = "{\"known\": [" + c.text + "], \"unknown\": {\"deep\": " + c.text +
                                ", \"s\": \"1e400 \\\" -1e400\"}}";
        const auto first = parse_json_text(doc);
        ASSERT_TRUE(first.has_value());
        const double got = (*first)["known"][0].get<double>();
        EXPECT_EQ(got, c.value);
        // -0.0 == 0.0 holds for doubles, so the comparison above cannot tell -1e-400 from 1e-400;
        // the sign bit can.
        EXPECT_EQ(std::signbit(got), std::signbit(c.value));
        EXPECT_EQ((*first)["unknown"]["deep"], (*first)["known"][0]);
        EXPECT_EQ((*first)["unknown"]["s"], "1e400 \" -1e400");
        const std::string written = to_file_text(*first);
        const auto second = parse_json_text(written);
        ASSERT_TRUE(second.has_value()) << written;
        EXPECT_EQ(to_file_text(*second), written);
    }
    // The original exponent is not kept: -1e999 becomes negative infinity and is written as -1e400
    // like any other.
    EXPECT_EQ(to_file_text(*parse_json_text("[1e400, -1e999]")), "[\n  1e400,\n  -1e400\n]");
}

TEST(ParseJsonText, RepeatedKeyKeepsItsFirstPlaceAndLastValue) {
    const auto v = parse_json_text(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->dump(), R"({"a":3,"b":2})");
}

// Past the small-object scan the builder switches to a hash index; the
// first-place, last-value rule must hold there too, and a huge object must
// not take quadratic time.
TEST(ParseJsonText, HugeObjectWithRepeatedKeys) {
    const int n = 300000;
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    // Both keys occurred in the loop already, so the size stays n and the new values land at
    // positions 5 and 20.
    text += "\"k5\": \"again\", \"k20\": \"again\"}";
    const auto v = parse_json_text(text);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), static_cast<std::size_t>(n));
    // The members are held as a vector of pairs, so begin()[i] reaches them by position.
    // Subscripting the object itself would look up a key instead.
    const auto& members = v->get_ref<const ordered_json::object_t&>();
    EXPECT_EQ(members.begin()[0].first, "k0");
    EXPECT_EQ(members.begin()[5].first, "k5");
    EXPECT_EQ(members.begin()[5].second, "again");
    EXPECT_EQ(members.begin()[20].first, "k20");
    EXPECT_EQ(members.begin()[20].second, "again");
    EXPECT_EQ(members.begin()[n - 1].first, "k" + std::to_string(n - 1));
}

TEST(ParseJsonText, NestingUpTo512LevelsIsAccepted) {
    EXPECT_TRUE(parse_json_text(nested(512)).has_value());
    EXPECT_FALSE(parse_json_text(nested(513)).has_value());
    // Far beyond the limit the parser still has to answer with a refusal, not run out of stack.
    EXPECT_FALSE(parse_json_text(nested(100000)).has_value());
    EXPECT_FALSE(parse_json_text(std::string(100000, '{')).has_value());
}

TEST(ParseJsonText, ByteOrderMarkIsSkipped) {
    const auto v = parse_json_text("\xEF\xBB\xBF{\"name\": \"x\"}");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["name"], "x");
}

TEST(ParseJsonText, NumbersKeepTheirKind) {
    const auto v = parse_json_text(R"([1, -1, 18446744073709551615, 1.0, 0.5, -0.0, 1E2])");
    ASSERT_TRUE(v);
    EXPECT_TRUE((*v)[0].is_number_unsigned());
    EXPECT_TRUE((*v)[1].is_number_integer());
    EXPECT_EQ((*v)[2].get<std::uint64_t>(), 18446744073709551615u);
    // A fraction or an exponent makes a real even when the value is whole: 1E2 stays a real and is
    // written as 100.0, not 100.
    for (int i = 3; i < 7; ++i) EXPECT_TRUE((*v)[i].is_number_float()) << i;
    EXPECT_EQ(to_file_text(*v), "[\n  1,\n  -1,\n  18446744073709551615,\n  1.0,\n  0.5,\n  -0.0,\n  100.0\n]");
}

TEST(ReadJsonFile, MissingFolderOrDirectoryGivesNothing) {
    TempDir dir;
    EXPECT_FALSE(read_json_file(dir / "missing.json"));
    EXPECT_FALSE(read_json_file(dir.path()));
    EXPECT_FALSE(read_json_object_file(dir.path()));
}

TEST(ReadJsonObjectFile, OnlyAnObjectIsAccepted) {
    TempDir dir;
    const std::pair<const char*, bool> cases[] = {
        {"{\"a\": [1]}", true},  {"  \n{}", true},  {"\xEF\xBB\xBF {}", true}, {"[]", false},
        {"3", false},            {"\"{}\"", false}, {"null", false},           {"", false},
    };
    for (const auto& [text, accepted] : cases) {
        {
            // The temporary stream closes at the end of this statement, so the bytes are in the
            // file before either reader opens it.
            std::ofstream(dir / "f.json", std::ios::binary) << text;
        }
        EXPECT_EQ(read_json_object_file(dir / "f.json").has_value(), accepted) << text;
        EXPECT_EQ(read_json_file(dir / "f.json").has_value(), std::string(text) != "") << text;
    }
}

}  // namespace
