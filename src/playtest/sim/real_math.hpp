#pragma once

#include <cmath>

// The play-test's arithmetic must give the same bits on every machine, so its
// few conversions and remainders are spelt out here once.

// A real truncated toward zero. Positions are clamped to a billion pixels
// first (no level reaches that far) so the cast, and the integer boxes built
// from it, can never overflow.
inline int trunc_int(double v) {
    constexpr double LIMIT = 1'000'000'000.0;
    if (std::isnan(v)) return 0;
    if (v > LIMIT) v = LIMIT;
    if (v < -LIMIT) v = -LIMIT;
    return static_cast<int>(v);
}

// The remainder of a / b with the sign of the divisor; a zero remainder is +0
// for a positive divisor, so an angle never reads -0.0.
inline double real_mod(double a, double b) {
    double r = std::fmod(a, b);
    if (r != 0.0) {
        if ((r < 0.0) != (b < 0.0)) r += b;
    } else {
        r = std::copysign(0.0, b);
    }
    return r;
}

// Round to the nearest whole number, halves to the even neighbour. A whole
// number has no sign of zero: -0.0 comes back as 0.0, so a snapped angle
// never reads -0.0.
inline double round_half_even(double v) {
    double lower = std::floor(v);
    double frac = v - lower;
    double r = lower;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(lower, 2.0) != 0.0)) r = lower + 1.0;
    return r + 0.0;
}
