#include "storage/json_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace {

// Reals are laid out positionally while the decimal exponent lies in
// [-4, 16) and in exponent form outside it; this is the layout the level
// files have always had, so other tools reading them see familiar numbers.
constexpr int POSITIONAL_MIN_EXP = -4;
constexpr int POSITIONAL_END_EXP = 16;

void append_hex4(std::string& out, std::uint32_t unit) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += "\\u";
    out += HEX[(unit >> 12) & 0xF];
    out += HEX[(unit >> 8) & 0xF];
    out += HEX[(unit >> 4) & 0xF];
    out += HEX[unit & 0xF];
}

void append_code_point(std::string& out, std::uint32_t cp) {
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        append_hex4(out, 0xD800 + (cp >> 10));
        append_hex4(out, 0xDC00 + (cp & 0x3FF));
    } else {
        append_hex4(out, cp);
    }
}

// Decodes one UTF-8 sequence starting at s[i]; returns its length, or 0 when
// the bytes there are not well-formed UTF-8.
std::size_t decode_utf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    std::size_t len;
    std::uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void append_string(std::string& out, std::string_view s) {
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        std::uint32_t cp = 0;
        std::size_t len = decode_utf8(s, i, cp);
        if (len == 0) {
            // The parser never lets such bytes in; a string built in memory
            // might. Write the replacement character rather than fail the save.
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (cp >= 0x20 && cp <= 0x7E) {
                    out += static_cast<char>(cp);
                } else {
                    append_code_point(out, cp);
                }
        }
    }
    out += '"';
}

template <typename Int>
void append_integer(std::string& out, Int v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void append_newline_indent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void append_value(std::string& out, const nlohmann::ordered_json& v, int depth) {
    using value_t = nlohmann::ordered_json::value_t;
    switch (v.type()) {
        case value_t::object: {
            if (v.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                if (!first) out += ',';
                first = false;
                append_newline_indent(out, depth + 1);
                append_string(out, key);
                out += ": ";
                append_value(out, member, depth + 1);
            }
            append_newline_indent(out, depth);
            out += '}';
            return;
        }
        case value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& element : v) {
                if (!first) out += ',';
                first = false;
                append_newline_indent(out, depth + 1);
                append_value(out, element, depth + 1);
            }
            append_newline_indent(out, depth);
            out += ']';
            return;
        }
        case value_t::string:
            append_string(out, v.get_ref<const std::string&>());
            return;
        case value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case value_t::number_integer:
            append_integer(out, v.get<std::int64_t>());
            return;
        case value_t::number_unsigned:
            append_integer(out, v.get<std::uint64_t>());
            return;
        case value_t::number_float: {
            const double d = v.get<double>();
            // A non-finite real has no JSON spelling any reader accepts; null
            // keeps the file readable, so the level is not lost at next load.
            out += std::isfinite(d) ? format_real(d) : "null";
            return;
        }
        case value_t::null:
        case value_t::binary:
        case value_t::discarded:
            out += "null";
            return;
    }
}

}  // namespace

std::string format_real(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";

    // Scientific without a precision gives the shortest digits that read back
    // as the same double: "[-]d[.ddd]e(+|-)XX".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') digits += c;
    }
    int exp = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp);

    if (exp >= POSITIONAL_MIN_EXP && exp < POSITIONAL_END_EXP) {
        if (exp < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exp - 1), '0');
            out += digits;
        } else {
            const auto int_len = static_cast<std::size_t>(exp) + 1;
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                out.append(digits, 0, int_len);
                out += '.';
                out.append(digits, int_len);
            }
        }
        return out;
    }

    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    out += exp < 0 ? '-' : '+';
    const int mag = exp < 0 ? -exp : exp;
    if (mag < 10) out += '0';
    append_integer(out, mag);
    return out;
}

std::string to_file_text(const nlohmann::ordered_json& value) {
    std::string out;
    append_value(out, value, 0);
    return out;
}
