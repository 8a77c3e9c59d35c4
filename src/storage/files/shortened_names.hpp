#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest file name, in bytes, that the usual file systems take.
constexpr std::size_t MAX_FILE_NAME_BYTES = 255;

// name when it is at most room bytes long; otherwise its beginning, cut at a
// character boundary, then "~" and sixteen hexadecimal digits that stand for
// the whole name, room bytes in all. Files named after another one (its
// temporary and recovered copies) are made with it, so that they fit
// whatever the length of that name and two long names still give two
// different results. room must be at least 17.
std::string shortened_file_name(std::string_view name, std::size_t room) noexcept;
