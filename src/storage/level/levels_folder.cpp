#include "storage/level/levels_folder.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "storage/guarded.hpp"

namespace {

// A whole number of any size, kept as its decimal digits so that a file
// named with a huge number still takes part in the numbering.
struct BigInt {
    bool negative = false;
    std::string digits = "0";  // no leading zeros

    bool operator<(const BigInt& o) const {
        if (negative != o.negative) return negative;
        const bool magnitude_less = digits.size() != o.digits.size() ? digits.size() < o.digits.size()
                                                                     : digits < o.digits;
        const bool magnitude_equal = digits == o.digits;
        if (magnitude_equal) return false;
        return negative ? !magnitude_less : magnitude_less;
    }

    BigInt plus_one() const {
        BigInt r = *this;
        if (!negative) {
            int i = static_cast<int>(r.digits.size()) - 1;
            while (i >= 0 && r.digits[i] == '9') r.digits[i--] = '0';
            if (i < 0) {
                r.digits.insert(r.digits.begin(), '1');
            } else {
                ++r.digits[i];
            }
            return r;
        }
        // A negative number moves toward zero: subtract one from the magnitude.
        int i = static_cast<int>(r.digits.size()) - 1;
        while (r.digits[i] == '0') r.digits[i--] = '9';
        --r.digits[i];
        const auto nonzero = r.digits.find_first_not_of('0');
        r.digits = nonzero == std::string::npos ? "0" : r.digits.substr(nonzero);
        if (r.digits == "0") r.negative = false;
        return r;
    }

    std::string text() const { return negative ? "-" + digits : digits; }
};

// The white space a number in a level's file name may carry around it.
bool is_number_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f');
}

// Reads optional white space, an optional sign, decimal digits with single
// underscores allowed between two digits, optional white space.
std::optional<BigInt> parse_whole_number(std::string_view s) {
    while (!s.empty() && is_number_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_number_space(s.back())) s.remove_suffix(1);
    BigInt n;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        n.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '_' && i > 0 && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i - 1])) &&
                   std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    const auto nonzero = digits.find_first_not_of('0');
    n.digits = nonzero == std::string::npos ? "0" : digits.substr(nonzero);
    if (n.digits == "0") n.negative = false;
    return n;
}

// Removes every occurrence of word in one pass from left to right; what the
// removal joins together is not searched again.
std::string remove_all(std::string_view s, std::string_view word) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const auto found = s.find(word, pos);
        if (found == std::string_view::npos) break;
        out.append(s, pos, found - pos);
        pos = found + word.size();
    }
    out.append(s, pos);
    return out;
}

}  // namespace

std::filesystem::path next_level_path(const std::filesystem::path& levels_dir) noexcept {
    return guarded(
        [&]() -> std::filesystem::path {
            std::optional<BigInt> largest;
            std::error_code ec;
            std::filesystem::directory_iterator it(levels_dir, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (!name.starts_with("level") || !name.ends_with(".json")) continue;
                const auto number = parse_whole_number(remove_all(remove_all(name, "level"), ".json"));
                if (number && (!largest || *largest < *number)) largest = number;
            }
            const std::string next = largest ? largest->plus_one().text() : "1";
            return levels_dir / ("level" + next + ".json");
        },
        [&] { return levels_dir / "level1.json"; });
}

bool ensure_levels_dir(const std::filesystem::path& levels_dir) noexcept {
    return guarded(
        [&]() -> bool {
            std::error_code ec;
            std::filesystem::create_directories(levels_dir, ec);
            return std::filesystem::is_directory(levels_dir, ec);
        },
        false);
}

std::vector<std::string> level_file_names(const std::filesystem::path& levels_dir) noexcept {
    return guarded(
        [&] {
            std::vector<std::string> names;
            std::error_code ec;
            if (!std::filesystem::is_directory(levels_dir, ec)) return names;
            std::filesystem::directory_iterator it(levels_dir, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (name.ends_with(".json")) names.push_back(std::move(name));
            }
            // std::string compares bytes as unsigned values, which orders UTF-8
            // names by code point: upper case before lower case, level10 before
            // level2.
            std::sort(names.begin(), names.end());
            return names;
        },
        std::vector<std::string>{});
}
