#include "storage/files/file_stamp.hpp"

#include <sys/stat.h>

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) noexcept {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // The status change time as well as the modification time: a tool that
    // writes and then sets the old modification time back still changes it.
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_ctim.tv_sec),
                     static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}
