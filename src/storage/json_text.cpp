#include "storage/json_text.hpp"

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

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t MAX_NESTING = MAX_JSON_NESTING;
constexpr std::size_t MAX_ITEMS = MAX_JSON_ITEMS;

// Objects this small are searched for a repeated key by a plain scan;
// larger ones get a hash index so that a huge object does not cost
// quadratic time.
constexpr std::size_t SCAN_LIMIT = 16;

// The library refuses a number too large for a double. Such a number is
// read as an infinity instead, as common readers do, so that one member the
// program may not even know does not make the whole file unreadable. Before
// parsing, each such number is replaced by one of these spellings, which
// stand for zero and which the builder recognises by the number's text; a
// number written exactly so in the file is respelled as 0.0 first.
constexpr std::string_view POSITIVE_OVERFLOW = "0E-0";
constexpr std::string_view NEGATIVE_OVERFLOW = "-0E-0";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether token is a number as JSON spells it.
bool is_json_number(std::string_view t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        return i > start;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// For a valid JSON number that does not fit a double: true when it is too
// large rather than too small. The decimal exponent of its first non-zero
// digit decides; it lies far beyond 300 either way.
bool is_too_large(std::string_view t) {
    const std::size_t e_pos = t.find_first_of("eE");
    const std::string_view mantissa = t.substr(0, e_pos);
    long long exponent = 0;
    if (e_pos != std::string_view::npos) {
        std::string_view e = t.substr(e_pos + 1);
        const bool negative = !e.empty() && e.front() == '-';
        if (!e.empty() && (e.front() == '+' || e.front() == '-')) e.remove_prefix(1);
        for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;  // zero never overflows
    const std::size_t int_end = point == std::string_view::npos ? mantissa.size() : point;
    const long long position = first < int_end ? static_cast<long long>(int_end - first) - 1
                                               : -static_cast<long long>(first - int_end);
    return exponent + position > 0;
}

// What one pass over the text finds before it is parsed.
struct Prescan {
    // Holds more values and keys than MAX_ITEMS for certain: every comma
    // and every colon outside strings adds at least one, and the top value
    // one more. Such a text is refused without building any of it.
    bool too_many_items = false;
    // The text with every number that overflows a double replaced as above,
    // or nullopt when there is none (the usual case, which copies nothing).
    std::optional<std::string> marked;
};

Prescan prescan(const std::string& text) {
    Prescan result;
    std::size_t separators = 0;
    std::size_t copied = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
            continue;
        }
        if (c == ',' || c == ':') {
            if (++separators >= MAX_ITEMS) {
                result.too_many_items = true;
                return result;
            }
            ++i;
            continue;
        }
        if (c != '-' && !is_digit(c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && (is_digit(text[end]) || text[end] == '-' || text[end] == '+' || text[end] == '.' ||
                           text[end] == 'e' || text[end] == 'E')) {
            ++end;
        }
        const std::string_view token(text.data() + i, end - i);
        std::string_view replacement;
        if (token == POSITIVE_OVERFLOW) {
            replacement = "0.0";
        } else if (token == NEGATIVE_OVERFLOW) {
            replacement = "-0.0";
        } else if (is_json_number(token) && (token.find_first_of("eE") != std::string_view::npos || token.size() > 300)) {
            double value = 0;
            const auto res = std::from_chars(token.data(), token.data() + token.size(), value);
            if (res.ec == std::errc::result_out_of_range && is_too_large(token)) {
                replacement = token.front() == '-' ? NEGATIVE_OVERFLOW : POSITIVE_OVERFLOW;
            }
        }
        if (!replacement.empty()) {
            if (!result.marked) result.marked.emplace();
            result.marked->append(text, copied, i - copied);
            result.marked->append(replacement);
            copied = end;
        }
        i = end;
    }
    if (result.marked) result.marked->append(text, copied, std::string::npos);
    return result;
}

// Builds the document from the parser's events. Unlike the library's own
// builder it stops at MAX_NESTING and finds repeated keys in constant time;
// a repeated key keeps its first place and takes the last value. It gives
// up past MAX_ITEMS values and keys.
class DocumentBuilder {
public:
    bool null() { return add(Json(nullptr)); }
    bool boolean(bool v) { return add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        if (text == POSITIVE_OVERFLOW) return add(Json(std::numeric_limits<double>::infinity()));
        if (text == NEGATIVE_OVERFLOW) return add(Json(-std::numeric_limits<double>::infinity()));
        return add(Json(v));
    }
    bool string(Json::string_t& v) { return add(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& k) {
        frames_.back().key = std::move(k);
        return ++items_ <= MAX_ITEMS;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<Json> take() { return std::move(root_); }

private:
    struct Frame {
        Json value;
        std::string key;
        std::unordered_map<std::string, std::size_t> index;
    };

    bool open(Json container) {
        if (frames_.size() >= MAX_NESTING || ++items_ > MAX_ITEMS) return false;
        frames_.push_back(Frame{std::move(container), {}, {}});
        return true;
    }

    bool close() {
        Json done = std::move(frames_.back().value);
        frames_.pop_back();
        return insert(std::move(done));
    }

    bool add(Json v) {
        if (++items_ > MAX_ITEMS) return false;
        return insert(std::move(v));
    }

    bool insert(Json v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Frame& f = frames_.back();
        if (f.value.is_array()) {
            f.value.get_ref<Json::array_t&>().push_back(std::move(v));
            return true;
        }
        auto& members = f.value.get_ref<Json::object_t&>();
        if (auto found = find_member(f); found != members.end()) {
            found->second = std::move(v);
            return true;
        }
        if (!f.index.empty() || members.size() >= SCAN_LIMIT) {
            if (f.index.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i) f.index.emplace(members.begin()[i].first, i);
            }
            f.index.emplace(f.key, members.size());
        }
        members.emplace_back(std::move(f.key), std::move(v));
        return true;
    }

    Json::object_t::iterator find_member(Frame& f) {
        auto& members = f.value.get_ref<Json::object_t&>();
        if (!f.index.empty()) {
            auto it = f.index.find(f.key);
            return it == f.index.end() ? members.end() : members.begin() + static_cast<std::ptrdiff_t>(it->second);
        }
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (it->first == f.key) return it;
        }
        return members.end();
    }

    std::vector<Frame> frames_;
    std::optional<Json> root_;
    std::size_t items_ = 0;
};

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
        // The library takes a NUL byte for the end of the input and would
        // ignore whatever follows it. No JSON text holds one (inside a string
        // it must be escaped), so it only ever marks a damaged file.
        if (text.find('\0') != std::string::npos) return std::nullopt;
        const Prescan pre = prescan(text);
        if (pre.too_many_items) return std::nullopt;
        const std::string& input = pre.marked ? *pre.marked : text;
        DocumentBuilder builder;
        if (!Json::sax_parse(input.begin(), input.end(), &builder)) return std::nullopt;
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
        const auto first = text->find_first_not_of(" \t\r\n");
        const bool bom = text->compare(0, 3, "\xEF\xBB\xBF") == 0;
        const auto first_after_bom = bom ? text->find_first_not_of(" \t\r\n", 3) : first;
        if (first_after_bom == std::string::npos || (*text)[first_after_bom] != '{') return std::nullopt;
        auto value = parse_json_text(*text);
        if (!value || !value->is_object()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// Adds the values and keys of v to items, as the reader counts them, and
// tells whether v stays within the reader's limits of nesting and items.
bool count_within_limits(const Json& v, std::size_t depth, std::size_t& items) {
    if (++items > MAX_ITEMS) return false;
    if (!v.is_structured()) return true;
    if (depth >= MAX_NESTING) return false;
    if (v.is_object()) {
        for (const auto& [key, member] : v.items()) {
            if (++items > MAX_ITEMS || !count_within_limits(member, depth + 1, items)) return false;
        }
    } else {
        for (const auto& element : v) {
            if (!count_within_limits(element, depth + 1, items)) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> loadable_file_text(const nlohmann::ordered_json& value) {
    try {
        std::size_t items = 0;
        if (!count_within_limits(value, 0, items)) return std::nullopt;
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
    std::uint64_t value() const { return h_; }

private:
    void byte(unsigned char c) {
        h_ ^= c;
        h_ *= 0x100000001b3ULL;
    }
    void tag(char kind, std::uint64_t n) {
        byte(static_cast<unsigned char>(kind));
        for (int shift = 0; shift < 64; shift += 8) byte(static_cast<unsigned char>(n >> shift));
    }
    void bytes(const std::string& s) {
        tag('"', s.size());
        for (unsigned char c : s) byte(c);
    }

    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t file_text_fingerprint(const nlohmann::ordered_json& value) {
    Fingerprint f;
    f.add(value);
    return f.value();
}
