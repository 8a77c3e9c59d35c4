/*
 * Decides whether a music name taken from a level may be played: the name is judged as text first,
 * and only a plain one is joined to the folder and looked up on disk. The check for offered files
 * tests the ending and then uses the same lookup.
 */
#include "storage/level/music_path.hpp"

#include <sys/stat.h>

#include "storage/guarded.hpp"

bool is_plain_file_name(std::string_view name) noexcept {
    if (name.empty() || name == "." || name == "..") return false;
    // Rejecting every separator also rejects absolute paths and drive-less
    // roots; a NUL would cut the name short in the media layer.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool is_music_file(const std::filesystem::path& music_dir, std::string_view name) noexcept {
    return (name.ends_with(".mp3") || name.ends_with(".ogg")) && playable_music_path(music_dir, name);
}

std::optional<std::filesystem::path> playable_music_path(const std::filesystem::path& music_dir,
                                                         std::string_view name) noexcept {
    return guarded(
        [&]() -> std::optional<std::filesystem::path> {
            if (!is_plain_file_name(name)) return std::nullopt;
            // The text check has to come first, as joining an absolute name such as "/a.ogg" would
            // drop music_dir altogether.
            std::filesystem::path file = music_dir / std::filesystem::path(std::string(name));
            struct stat st {};
            if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
            return file;
        },
        std::nullopt);
}
