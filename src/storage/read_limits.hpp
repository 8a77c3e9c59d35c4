#pragma once

#include <cstddef>

// How much a level file or settings file may hold to be read. Beyond these,
// a file is refused rather than left to take many seconds and gigabytes to
// load, and the writer refuses to write a document that would pass them, so
// that everything the program writes reads again.

// Values and keys: each container, member name and element counts once. A
// level object as the editor places it holds seven (nine once rotated), so a
// million of them fit.
constexpr std::size_t MAX_JSON_ITEMS = 8u << 20;

// Nesting deeper than this is no level anyone made by hand or with the
// editor; refusing it keeps the recursive copy, compare and write of a
// document far from the end of the stack.
constexpr std::size_t MAX_JSON_NESTING = 512;

// Bytes follow the values: a level object in the program's own form takes
// at most about 12 bytes per value and key (the longest id, coordinates of
// seven digits and a sign, a rotation), so every level of palette objects
// within the value limit, a million objects of about 68 MB included, fits.
// Such a level loads in about half a second; the worst case within the
// value limit, a packed list of tiny values, in about one and a half.
constexpr std::size_t MAX_FILE_BYTES_PER_ITEM = 16;
constexpr std::size_t MAX_FILE_BYTES = MAX_JSON_ITEMS * MAX_FILE_BYTES_PER_ITEM;  // 128 MiB
constexpr std::size_t MAX_FILE_MIB = MAX_FILE_BYTES >> 20;
