#pragma once

#include <string>

// A real in the shortest form that reads back as the same double, laid out
// as the level files write it: 0.5, 1.0, 1e-05, 1e+16, 1000000000000000.0.
std::string format_real(double v) noexcept;
