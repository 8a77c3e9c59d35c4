/*
 * Encodes the picture in memory first, so that a failed encoding returns its message before the
 * file is touched.
 */
#include "picture_file.hpp"

#include "media/image.hpp"
#include "storage/files/atomic_write.hpp"
#include "writable_paths.hpp"

std::string write_png_file(const Surface& picture, const std::filesystem::path& file) {
    const std::optional<std::string> bytes = encode_png(picture);
    if (!bytes) return file.string() + ": cannot be written: the picture could not be encoded";
    if (write_file_atomically(file, *bytes)) return {};
    return cannot_be_written(file);
}
