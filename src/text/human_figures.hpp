#pragma once

#include <string>

// Figures in the lines the tool writes for people. Lines for programs (sim's
// frames, the benchmarks' closing key=value lines) keep their exact forms.

// A count with its thousands grouped: "99,995", "1,000,000".
std::string grouped(long long n);

// A count and the thing counted, one or many: "1 frame", "3600 frames";
// grouped_count groups the count's thousands: "1 object", "99,995 objects".
std::string counted(long long n, const std::string& one, const std::string& many);
std::string grouped_count(long long n, const std::string& one, const std::string& many);

// A real to one decimal, "712.8" for 712.7999999999992: a person reads a
// position or a distance, not the last bits of a double.
std::string one_decimal(double v);
