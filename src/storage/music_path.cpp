/*
 * Checks a name and joins it to a directory, yielding the path only when a regular file stands
 * there.
 */
#include "storage/music_path.hpp"

#include <sys/stat.h>

#include "storage/level_document.hpp"

std::optional<std::filesystem::path> playable_music_path(const std::filesystem::path& music_dir,
                                                         std::string_view name) {
    try {
        // Must come before the join, since operator/ drops music_dir when its right side is
        // absolute.
        if (!is_plain_file_name(name)) return std::nullopt;
        std::filesystem::path file = music_dir / std::filesystem::path(std::string(name));
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        return file;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
