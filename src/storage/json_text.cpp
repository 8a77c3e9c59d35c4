#include "storage/json_text.hpp"

#include "storage/fnv_hash.hpp"
#include "storage/json_sax.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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
            if (std::isinf(d)) {
                // Read from a number too large for a double; this spelling
                // reads back as the same infinity here and in the common
                // readers, so the file survives any number of saves.
                out += d < 0 ? "-1e400" : "1e400";
            } else if (std::isnan(d)) {
                // No reader turns text into NaN; only arithmetic in memory
                // can make one, and null keeps the file readable.
                out += "null";
            } else {
                out += format_real(d);
            }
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

void append_file_text(std::string& out, const nlohmann::ordered_json& value, int depth) {
    append_value(out, value, depth);
}

void append_file_string(std::string& out, std::string_view s) { append_string(out, s); }

namespace {

using Json = nlohmann::ordered_json;


// The whole content of a regular file of at most MAX_FILE_BYTES, or nullopt.
// Opening does not block on a FIFO, and a folder or device is refused rather
// than read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= MAX_FILE_BYTES) {
        std::string text;
        text.reserve(static_cast<std::size_t>(st.st_size));
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (n == 0) {
                result = std::move(text);
                break;
            }
            text.append(buf, static_cast<std::size_t>(n));
            if (text.size() > MAX_FILE_BYTES) break;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

std::optional<nlohmann::ordered_json> parse_json_text(const std::string& text) {
    try {
        json_sax::JsonBuilder builder;
        if (!json_sax::parse_text(text, builder)) return std::nullopt;
        return builder.take();
    } catch (const std::exception&) {
        // Out of memory on a huge file, or the library refusing the input.
        return std::nullopt;
    }
}

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
    try {
        return read_whole_file(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string why_unreadable(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    const int stat_error = errno;
    ::close(fd);
    if (!stated) return std::strerror(stat_error);
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES)
        return "is larger than " + std::to_string(MAX_FILE_MIB) + " MiB";
    return "reading it failed";
}

std::optional<nlohmann::ordered_json> read_json_file(const std::filesystem::path& path) {
    try {
        auto text = read_whole_file(path);
        if (!text) return std::nullopt;
        return parse_json_text(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::ordered_json> read_json_object_file(const std::filesystem::path& path) {
    try {
        auto text = read_whole_file(path);
        if (!text) return std::nullopt;
        // Anything but an object is refused by every caller, so a huge array
        // or a deep pile of brackets is not worth parsing at all.
        if (!json_sax::starts_as_object(*text)) return std::nullopt;
        auto value = parse_json_text(*text);
        if (!value || !value->is_object()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> loadable_file_text(const nlohmann::ordered_json& value) {
    try {
        std::size_t items = 0;
        if (!json_sax::count_within_limits(value, 0, items)) return std::nullopt;
        // Indentation grows with depth, so a deep document can write far more
        // bytes than it was read from.
        std::string text = to_file_text(value);
        if (text.size() > MAX_FILE_BYTES) return std::nullopt;
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool too_large_to_read(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES;
}

namespace {

// FNV-1a over the value's parts, each tagged with its kind so that no two
// shapes feed the same bytes.
class Fingerprint {
public:
    void add(const Json& v) {
        using value_t = Json::value_t;
        switch (v.type()) {
        case value_t::object:
            tag('{', v.size());
            for (const auto& [key, member] : v.items()) {
                bytes(key);
                add(member);
            }
            return;
        case value_t::array:
            tag('[', v.size());
            for (const auto& element : v) add(element);
            return;
        case value_t::string: bytes(v.get_ref<const std::string&>()); return;
        case value_t::boolean: tag(v.get<bool>() ? 't' : 'f', 0); return;
        case value_t::number_integer: {
            // A whole number is written alike whichever way it is held.
            const std::int64_t i = v.get<std::int64_t>();
            if (i >= 0) {
                tag('u', static_cast<std::uint64_t>(i));
            } else {
                tag('i', static_cast<std::uint64_t>(i));
            }
            return;
        }
        case value_t::number_unsigned: tag('u', v.get<std::uint64_t>()); return;
        case value_t::number_float: {
            const double d = v.get<double>();
            if (std::isnan(d)) break;  // written as null
            std::uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            tag('r', bits);
            return;
        }
        case value_t::null:
        case value_t::binary:
        case value_t::discarded:
            break;
        }
        tag('n', 0);
    }
    std::uint64_t value() const { return h_.value(); }

private:
    void tag(char kind, std::uint64_t n) { h_.tag(kind, n); }
    void bytes(const std::string& s) { h_.text(s); }

    FnvHash h_;
};

}  // namespace

std::uint64_t file_text_fingerprint(const nlohmann::ordered_json& value) {
    Fingerprint f;
    f.add(value);
    return f.value();
}
