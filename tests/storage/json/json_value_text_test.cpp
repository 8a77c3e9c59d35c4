/*
 * Pins the exact bytes that format_real and to_file_text produce. Reals are checked first, against
 * a table of layouts and then with random doubles that must read back bit for bit. After that
 * whole documents are compared with fixed texts: a new level, a long reference document that is
 * parsed and written again, and one built in memory. The last tests cover what JSON has no plain
 * form for, such as bytes that are not UTF-8, infinities and NaN.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/json/json_value_text.hpp"

#include "storage/level/new_level_text.hpp"

using nlohmann::ordered_json;

namespace {

struct RealCase {
    double value;
    const char* text;
};

class FormatRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(FormatRealTest, WritesTheExpectedLayout) {
    EXPECT_EQ(format_real(GetParam().value), GetParam().text);
}

// The cases sit on both sides of each change of layout: 0.0001 is positional but 1e-05 is not, and
// 9999999999999998.0 is positional but 1e+16 is not. Whole values keep a ".0", and an exponent has
// a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Magnitudes, FormatRealTest,
    ::testing::Values(RealCase{0.5, "0.5"}, RealCase{1.0, "1.0"}, RealCase{0.0, "0.0"}, RealCase{-0.0, "-0.0"},
                      RealCase{100.0, "100.0"}, RealCase{-1.25, "-1.25"}, RealCase{1e-05, "1e-05"},
                      RealCase{-1e-05, "-1e-05"}, RealCase{0.0001, "0.0001"}, RealCase{0.0001234, "0.0001234"},
                      RealCase{1.5e-07, "1.5e-07"}, RealCase{1e16, "1e+16"},
                      RealCase{1e15, "1000000000000000.0"}, RealCase{9999999999999998.0, "9999999999999998.0"},
                      RealCase{999999999999999.9, "999999999999999.9"}, RealCase{123456.789, "123456.789"},
                      RealCase{0.1 + 0.2, "0.30000000000000004"}, RealCase{170.0 / 380.0, "0.4473684210526316"},
                      RealCase{1.2345e+20, "1.2345e+20"}, RealCase{1e100, "1e+100"}, RealCase{5e-324, "5e-324"},
                      RealCase{1.7976931348623157e308, "1.7976931348623157e+308"},
                      RealCase{-2.5e-300, "-2.5e-300"}, RealCase{9007199254740992.0, "9007199254740992.0"}));

// Every finite double must read back as itself, and the positional/exponent
// choice must follow the exponent of the shortest digits.
TEST(FormatReal, RandomDoublesReadBackExactly) {
    std::mt19937_64 rng(20240611);
    // Raw random bits reach every exponent, subnormals included. About one pattern in 2048 is an
    // infinity or NaN and is skipped below.
    for (int i = 0; i < 200000; ++i) {
        const double d = std::bit_cast<double>(rng());
        if (!std::isfinite(d)) continue;
        const std::string text = format_real(d);
        char* end = nullptr;
        const double back = std::strtod(text.c_str(), &end);
        ASSERT_EQ(*end, '\0') << text;
        // Comparing the bits also catches a lost minus sign on zero, which == would let through.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(d)) << text;
        const bool positional = text.find('e') == std::string::npos;
        const double mag = std::abs(d);
        ASSERT_EQ(positional, mag == 0.0 || (mag >= 1e-4 && mag < 1e16)) << text;
        if (positional) {
            // Without a point or an exponent the text would read back as an integer and the value
            // would change its kind.
            ASSERT_NE(text.find('.'), std::string::npos) << text;
        }
    }
}

TEST(ToFileText, NewLevelIsTheTwelveLineForm) {
    const ordered_json level = ordered_json::parse(R"({"name":"Unnamed","objects":[],"settings":{"speed":1,"bg_color":[50,50,80]}})");
    EXPECT_EQ(to_file_text(level), NEW_LEVEL_TEXT);
}

TEST(ToFileText, CafeIsEscapedToAscii) {
    const ordered_json doc = {{"name", "Caf\xc3\xa9"}};
    EXPECT_EQ(to_file_text(doc), "{\n  \"name\": \"Caf\\u00e9\"\n}");
}

// Written by the common scripting-language JSON writer with indent 2 and
// ASCII output: nested unknown members, every escape, non-ASCII names,
// surrogate pairs, the integer extremes and reals of every magnitude.
const char* const GOLDEN =
#include "storage/level/golden_document.inc"
    ;

TEST(ToFileText, MatchesTheReferenceWriterByteForByte) {
    // The text goes through the parser first, so this also needs member order and number kinds to
    // survive parsing.
    const ordered_json doc = ordered_json::parse(GOLDEN);
    EXPECT_EQ(to_file_text(doc), GOLDEN);
}

TEST(ToFileText, BuiltInMemoryMatchesTheReferenceWriter) {
    ordered_json doc = ordered_json::object();
    // The explicit length is the 12 bytes of the literal. They cover DEL and a control character,
    // a four-byte character that needs a surrogate pair, a three-byte one that needs a single
    // escape, and a slash, which stays unescaped.
    doc["s"] = std::string("\x7f\x01\xf0\x9f\x98\x80\xe2\x82\xac\t\"/", 12);
    doc["u"] = std::uint64_t{18446744073709551615u};
    doc["i"] = std::int64_t{-42};
    doc["r"] = -0.0;
    doc["e"] = ordered_json::array({ordered_json::object(), ordered_json::array()});
    EXPECT_EQ(to_file_text(doc),
              "{\n"
              "  \"s\": \"\\u007f\\u0001\\ud83d\\ude00\\u20ac\\t\\\"/\",\n"
              "  \"u\": 18446744073709551615,\n"
              "  \"i\": -42,\n"
              "  \"r\": -0.0,\n"
              "  \"e\": [\n"
              "    {},\n"
              "    []\n"
              "  ]\n"
              "}");
}

TEST(ToFileText, ScalarsAtTheTopLevelStandAlone) {
    EXPECT_EQ(to_file_text(ordered_json(3)), "3");
    EXPECT_EQ(to_file_text(ordered_json(nullptr)), "null");
    EXPECT_EQ(to_file_text(ordered_json::array()), "[]");
    EXPECT_EQ(to_file_text(ordered_json::object()), "{}");
}

TEST(ToFileText, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    // The literal is split because the b would otherwise be read as another digit of the hex
    // escape. The stray byte and the cut-off sequence at the end each become one replacement
    // character.
    EXPECT_EQ(to_file_text(ordered_json(std::string("a\xff" "b\xc3"))), "\"a\\ufffdb\\ufffd\"");
}

// An infinity can only come from a number too large for a double; it is
// written so that it reads back as the same. NaN has no JSON spelling.
TEST(ToFileText, InfinitiesAreWrittenAsHugeNumbersAndNaNAsNull) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(to_file_text(ordered_json::array({inf, -inf, std::nan("")})), "[\n  1e400,\n  -1e400,\n  null\n]");
}

}  // namespace
