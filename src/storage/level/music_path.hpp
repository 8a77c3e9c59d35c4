#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The level file names its music and may come from anyone, so only a plain
// file name inside the music folder is played: not empty, not absolute, no
// '/' or '\\', not "." or "..", no NUL.
bool is_plain_file_name(std::string_view name) noexcept;

// The file to play for a level's music name: music_dir / name when name is a
// plain file name (is_plain_file_name) and names a regular file, following
// links. Anything else (missing, a folder, a FIFO or a device, which would
// block or never end when opened) gives nullopt: silence.
std::optional<std::filesystem::path> playable_music_path(const std::filesystem::path& music_dir,
                                                         std::string_view name) noexcept;

// Whether name is one of the music files: playable (playable_music_path) and
// ending in ".mp3" or ".ogg", case and all. The level settings offer these,
// and `zandrilo-tool check` reports a level that names another.
bool is_music_file(const std::filesystem::path& music_dir, std::string_view name) noexcept;
