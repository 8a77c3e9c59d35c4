#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "media/event.hpp"

// True when no character of text (UTF-8) is a control, format, surrogate,
// private-use or unassigned character, or a separator other than the plain
// space. The empty text is printable; broken UTF-8 is not.
bool is_printable_text(std::string_view text);

// A one-line name being typed: the text, whether it has the keyboard, and the
// frame counter that blinks its caret. Screens decide what a finished edit
// stores and writes; this only types.
class TextField {
public:
    static constexpr std::size_t MAX_CODE_POINTS = 32;

    explicit TextField(std::string text = {}) : text_(std::move(text)) {}

    enum class KeyResult {
        Typed,  // the key went to the text (it may have changed nothing)
        Ended,  // Return or Escape: the edit is over
    };
    // A key press while editing. Return and Escape end the edit; Backspace
    // removes the last code point; any other key appends its text when the
    // text is printable and the name holds fewer than 32 code points, and
    // of a longer text only the code points that bring the name to 32.
    KeyResult key_down(const Event& e);

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    bool editing() const { return editing_; }
    void set_editing(bool on) { editing_ = on; }

    // One frame passed; the caret shows in the first 30 frames of every 60.
    void tick() { ++cursor_t_; }
    bool caret_on() const { return cursor_t_ % 60 < 30; }
    // The text as the name box shows it: with "|" while editing and the caret is on.
    std::string shown() const { return editing_ && caret_on() ? text_ + "|" : text_; }

private:
    std::string text_;
    bool editing_ = false;
    int cursor_t_ = 0;
};

// Removes the last code point of UTF-8 text (a broken trailing sequence counts
// byte by byte); nothing happens to an empty text.
void pop_code_point(std::string& text);
// The first n code points of UTF-8 text (all of it when it has fewer), a
// byte of a broken sequence counting as one.
std::string_view first_code_points(std::string_view text, std::size_t n);
// The number of code points of UTF-8 text; a byte of a broken sequence counts as one.
std::size_t code_point_count(std::string_view text);
