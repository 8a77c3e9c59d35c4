/*
 * Builds the figures as strings, placing commas by the count of digits left and leaving decimal
 * rounding to snprintf.
 */
#include "text/human_figures.hpp"

#include <cstdio>

std::string grouped(long long n) {
    // Adding 1 before negating keeps the smallest long long from overflowing: -5 goes through 4 to
    // 5.
    const std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // In 99995 the comma falls at i = 2, where three digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string counted(long long n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string grouped_count(long long n, const std::string& one, const std::string& many) {
    return grouped(n) + " " + (n == 1 ? one : many);
}

std::string one_decimal(double v) {
    // The largest doubles have over three hundred digits.
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.1f", v)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.1f", v);
    return text;
}
