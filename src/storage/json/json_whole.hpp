#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

// A whole JSON number within lo..hi, as the document's readers take grid
// cells, turns and colours: a real such as 3.0 or a boolean is none.
inline std::optional<long long> whole_within(const nlohmann::ordered_json& v, long long lo, long long hi) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return i;
    }
    return std::nullopt;
}
