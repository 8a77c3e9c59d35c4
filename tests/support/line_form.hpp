#pragma once

// Reads the figures out of a line the tool prints. Written out here rather
// than with std::regex: compiling the standard library's regular expressions
// costs the tests' build more than three seconds, as much as ten test files.
#include <cctype>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace line_form {

// Matches all of `line` against `form`, in which "{n}" stands for one or more
// digits, "{n.d}" and "{n.dd}" for one or more digits, a point and one or two
// digits, and every other character for itself. Gives the text each
// placeholder stood for, in order, or nothing when the line has another form.
inline std::optional<std::vector<std::string>> match(std::string_view line, std::string_view form) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
        return at - from;
    };
    for (std::size_t f = 0; f < form.size();) {
        if (form[f] != '{') {
            if (at == line.size() || line[at] != form[f]) return std::nullopt;
            ++at;
            ++f;
            continue;
        }
        const std::size_t close = form.find('}', f);
        const std::string_view kind = form.substr(f + 1, close == std::string_view::npos ? close : close - f - 1);
        if (close == std::string_view::npos || (kind != "n" && kind != "n.d" && kind != "n.dd")) {
            throw std::invalid_argument("line_form::match: no placeholder {" + std::string(kind) + "}");
        }
        const std::size_t from = at;
        if (digits() == 0) return std::nullopt;
        if (kind != "n") {
            if (at == line.size() || line[at] != '.') return std::nullopt;
            ++at;
            if (digits() != kind.size() - 2) return std::nullopt;
        }
        fields.emplace_back(line.substr(from, at - from));
        f = close + 1;
    }
    if (at != line.size()) return std::nullopt;
    return fields;
}

}  // namespace line_form
