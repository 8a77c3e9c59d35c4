#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// Which file a path named, and at which change: equal stamps mean the file
// was neither replaced (a safe save renames a new file over it) nor written
// in place in between. Cheap: one stat, no reading.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changed_sec = 0;
    std::int64_t changed_nsec = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file path names, links followed; nullopt when nothing is
// there.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path) noexcept;
