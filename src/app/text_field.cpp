#include "app/text_field.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

bool is_printable_text(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t n = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) return false;
        if (c == U' ') continue;
        switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return false;
        default:
            break;
        }
    }
    return true;
}

std::size_t code_point_count(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t n = static_cast<int32_t>(text.size());
    std::size_t count = 0;
    int32_t i = 0;
    while (i < n) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        // A broken sequence counts byte by byte, as the font lays it out.
        if (c < 0) i = start + 1;
        ++count;
    }
    return count;
}

std::string_view first_code_points(std::string_view text, std::size_t n) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t len = static_cast<int32_t>(text.size());
    int32_t i = 0;
    for (std::size_t taken = 0; taken < n && i < len; ++taken) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c < 0) i = start + 1;
    }
    return text.substr(0, static_cast<std::size_t>(i));
}

void pop_code_point(std::string& text) {
    if (text.empty()) return;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = static_cast<int32_t>(text.size());
    UChar32 c;
    U8_PREV(s, 0, i, c);
    // A broken tail loses one byte.
    if (c < 0) i = static_cast<int32_t>(text.size()) - 1;
    text.resize(static_cast<std::size_t>(i));
}

TextField::KeyResult TextField::key_down(const Event& e) {
    if (e.key == keys::RETURN || e.key == keys::ESCAPE) {
        editing_ = false;
        return KeyResult::Ended;
    }
    if (e.key == keys::BACKSPACE) {
        pop_code_point(text_);
        return KeyResult::Typed;
    }
    // Only the text's own length counts: a long name read from a file stays
    // whole and takes nothing until Backspace brings it below the limit.
    const std::size_t count = code_point_count(text_);
    if (e.text.empty() || !is_printable_text(e.text) || count >= MAX_CODE_POINTS) return KeyResult::Typed;
    // A text of several characters at once (an input method, a paste) takes
    // what fits, as typing them one by one would.
    text_ += first_code_points(e.text, MAX_CODE_POINTS - count);
    return KeyResult::Typed;
}
