/*
 * Checks the text field and its helpers with tables of raw bytes and key presses. In the key table
 * the steps share one field, so each expected text builds on the step before and the order of the
 * rows matters. The other tests start from fresh text and look at the length limit, the removal of
 * single characters and the blinking caret.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/text_field.hpp"

namespace {

struct PrintableCase {
    const char* text;
    bool printable;
};

TEST(TextField, PrintableMeansNoControlFormatPrivateUnassignedOrSeparatorButTheSpace) {
    const std::vector<PrintableCase> cases = {
        {"", true},
        {"a", true},
        {" ", true},
        {"Café", true},
        {"日本", true},
        {"\xF0\x9F\x98\x80", true},   // an emoji
        {"\t", false},                // Cc
        {"\x7f", false},              // Cc
        {"\xC2\x85", false},          // U+0085, Cc
        {"\xE2\x80\x8B", false},      // U+200B zero width space, Cf
        {"\xC2\xA0", false},          // U+00A0 no-break space, Zs
        {"\xE2\x80\xA8", false},      // U+2028, Zl
        {"\xE2\x80\xA9", false},      // U+2029, Zp
        {"\xEE\x80\x80", false},      // U+E000, Co
        {"\xCD\xB8", false},          // U+0378, unassigned
        {"a\tb", false},              // one bad character spoils the text
        {"\xFF", false},              // not UTF-8
        {"\xED\xA0\x80", false},      // an encoded surrogate is not UTF-8
    };
    // One failing character makes the whole text unprintable, while the empty text passes because
    // it has none.
    for (const PrintableCase& c : cases) EXPECT_EQ(is_printable_text(c.text), c.printable) << c.text;
}

struct KeyStep {
    Event key;
    const char* text_after;
    TextField::KeyResult result;
};

// Text that comes with no known key, so the field can react only to the characters.
Event typed(const char* t) { return Event::key_down(keys::UNKNOWN, t); }

TEST(TextField, TypesBackspacesByCodePointAndEndsOnReturnOrEscape) {
    TextField field("Ab");
    field.set_editing(true);
    // Tab and keypad Enter bring control characters, which add nothing, but the field still
    // answers Typed and stays in editing. Return ends it, as Escape does further down.
    const std::vector<KeyStep> steps = {
        {typed("é"), "Abé", TextField::KeyResult::Typed},
        {Event::key_down(keys::BACKSPACE), "Ab", TextField::KeyResult::Typed},
        {Event::key_down(keys::TAB, "\t"), "Ab", TextField::KeyResult::Typed},
        {Event::key_down(keys::SPACE, " "), "Ab ", TextField::KeyResult::Typed},
        {Event::key_down(keys::KP_ENTER, "\r"), "Ab ", TextField::KeyResult::Typed},
        {Event::key_down(keys::LEFT), "Ab ", TextField::KeyResult::Typed},
        {typed("日本"), "Ab 日本", TextField::KeyResult::Typed},
        {Event::key_down(keys::BACKSPACE), "Ab 日", TextField::KeyResult::Typed},
        {Event::key_down(keys::RETURN), "Ab 日", TextField::KeyResult::Ended},
    };
    for (const KeyStep& s : steps) {
        EXPECT_EQ(field.key_down(s.key), s.result) << s.text_after;
        EXPECT_EQ(field.text(), s.text_after);
    }
    EXPECT_FALSE(field.editing());
    // Return has switched editing off, so it is switched on again to let Escape show the same
    // effect.
    field.set_editing(true);
    EXPECT_EQ(field.key_down(Event::key_down(keys::ESCAPE)), TextField::KeyResult::Ended);
    EXPECT_FALSE(field.editing());
}

TEST(TextField, StopsAtThirtyTwoCodePointsButKeepsALongerNameWhole) {
    TextField field(std::string(31, 'x'));
    field.key_down(typed("é"));
    // The text is now 33 bytes long but 32 code points, which shows that the limit counts
    // characters and not bytes.
    EXPECT_EQ(code_point_count(field.text()), 32u);
    field.key_down(typed("y"));
    EXPECT_EQ(field.text(), std::string(31, 'x') + "é");

    // Several characters at once take what fits, character by character.
    TextField nearly(std::string(30, 'x'));
    // Three characters of three bytes each meet room for two: 30 + 2 = 32, and the third is
    // dropped.
    nearly.key_down(typed("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"));
    EXPECT_EQ(nearly.text(), std::string(30, 'x') + "\xE6\x97\xA5\xE6\x9C\xAC");

    // A name over the limit is neither cut on construction nor by typing. Backspace shortens it by
    // one, to 39, which is still over the limit.
    TextField long_name(std::string(40, 'n'));
    long_name.key_down(typed("z"));
    EXPECT_EQ(long_name.text(), std::string(40, 'n'));
    long_name.key_down(Event::key_down(keys::BACKSPACE));
    EXPECT_EQ(long_name.text(), std::string(39, 'n'));

    TextField empty;
    empty.key_down(Event::key_down(keys::BACKSPACE));
    EXPECT_EQ(empty.text(), "");
}

TEST(TextField, BackspaceRemovesOneCodePointOrOneBrokenByte) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\xF0\x9F\x98\x80", "a"}, {"\xC3\xA9", ""}, {"ab\xC3", "ab"}, {"", ""},
    };
    // The pairs are copied because pop_code_point changes its argument in place.
    for (auto [before, after] : cases) {
        pop_code_point(before);
        EXPECT_EQ(before, after);
    }
}

TEST(TextField, TheCaretShowsInTheFirstThirtyFramesOfEverySixty) {
    TextField field("");
    field.set_editing(true);
    std::string seen;
    for (int f = 0; f < 120; ++f) {
        // The samples sit on both sides of each change: 0 and 29 show the caret, 30 and 59 hide
        // it, and 60 begins the next round.
        if (f == 0 || f == 29 || f == 30 || f == 59 || f == 60) seen += "[" + field.shown() + "]";
        field.tick();
    }
    // The brackets make an empty result visible in the joined string.
    EXPECT_EQ(seen, "[|][|][][][|]");
    field.set_editing(false);
    EXPECT_EQ(field.shown(), "");
}

}  // namespace
