#include "storage/json/json_sax.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "storage/json/json_parser_shim.hpp"

namespace json_sax {

namespace {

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

}  // namespace

Prescan prescan(const std::string& text) noexcept {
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

bool starts_as_object(const std::string& text) noexcept {
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const auto first = text.find_first_not_of(" \t\r\n", bom ? 3 : 0);
    return first != std::string::npos && text[first] == '{';
}

bool JsonBuilder::number_float(Json::number_float_t v, const Json::string_t& text) {
    if (text == POSITIVE_OVERFLOW) return add(Json(std::numeric_limits<double>::infinity()));
    if (text == NEGATIVE_OVERFLOW) return add(Json(-std::numeric_limits<double>::infinity()));
    return add(Json(v));
}

bool JsonBuilder::key(Json::string_t& k) {
    frames_.back().key = std::move(k);
    return count();
}

void JsonBuilder::resume_object(Json members, const std::string* key) {
    frames_.push_back(Frame{std::move(members), key ? *key : std::string(), {}});
}

bool JsonBuilder::open(Json container) {
    if (outer_depth_ + frames_.size() >= MAX_NESTING || !count()) return false;
    frames_.push_back(Frame{std::move(container), {}, {}});
    return true;
}

bool JsonBuilder::close() {
    Json done = std::move(frames_.back().value);
    frames_.pop_back();
    return insert(std::move(done));
}

bool JsonBuilder::insert(Json v) {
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

Json::object_t::iterator JsonBuilder::find_member(Frame& f) {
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

bool parse_text(const std::string& text, Events& handler) {
    // The library takes a NUL byte for the end of the input and would
    // ignore whatever follows it. No JSON text holds one (inside a string it
    // must be escaped), so it only ever marks a damaged file.
    if (text.find('\0') != std::string::npos) return false;
    const Prescan pre = prescan(text);
    if (pre.too_many_items) return false;
    const std::string& input = pre.marked ? *pre.marked : text;
    return parse_json_events<Json>(input, handler);
}

}  // namespace json_sax
