#pragma once

#include <filesystem>
#include <string>

#include "media/surface.hpp"

// The one way the tool writes a picture: encoded in memory, then written
// whole as a level file is (write_file_atomically: a temporary file beside
// it, every byte checked, flushed to disk, renamed over the old one). A full
// disk or any other failed write leaves the old picture as it was.
//
// Returns what went wrong, in the words of cannot_be_written, or nothing.
std::string write_png_file(const Surface& picture, const std::filesystem::path& file);
