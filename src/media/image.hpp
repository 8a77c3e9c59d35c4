#pragma once

#include <filesystem>
#include <optional>

#include "media/surface.hpp"

// Decodes a picture file into an image with per-pixel alpha; nullopt when the
// file is missing or cannot be decoded.
std::optional<Surface> load_image(const std::filesystem::path& path);

// Writes a PNG; false when it could not be written.
bool save_png(const Surface& s, const std::filesystem::path& path);
