#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "media/surface.hpp"

// Decodes a picture file into an image with per-pixel alpha; nullopt when the
// file is missing or cannot be decoded.
std::optional<Surface> load_image(const std::filesystem::path& path);

// The image as the bytes of a PNG file, made in memory; nullopt when it
// cannot be encoded. Writing them is storage's work (write_file_atomically),
// which checks every byte reached the disk.
std::optional<std::string> encode_png(const Surface& s);

// The pixels of an image as 32-bit words of 0xXXRRGGBB (blue first in
// memory), row after row `pitch` bytes apart, for a video encoder; the
// image is converted into `scratch` when it is kept in another form. Null
// data for an empty image.
struct PixelRows {
    const std::uint8_t* data = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};
PixelRows xrgb_rows(const Surface& s, Surface& scratch);
