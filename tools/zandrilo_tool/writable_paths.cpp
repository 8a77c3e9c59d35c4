#include "writable_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool has_write_bits(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// access() answers for the superuser whatever the mode, except on a
// read-only file system; the program's saves leave a read-only file or
// folder alone all the same, so for it the write bits decide too.
std::string why_not_writable(const std::filesystem::path& path, int wanted, mode_t mode) {
    if (::access(path.c_str(), wanted) != 0) return std::strerror(errno);
    if (::geteuid() == 0 && !has_write_bits(mode)) return std::strerror(EACCES);
    return {};
}

}  // namespace

std::string why_unwritable(const std::filesystem::path& path) {
    struct stat st {};
    // A link to nothing or to itself is refused, as the writers refuse it:
    // what it should lead to is not for the tool to guess.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "is a link to nothing" : std::strerror(errno);
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "is a folder";
        if (!S_ISREG(st.st_mode)) return "is not a regular file";
        if (std::string why = why_not_writable(path, W_OK, st.st_mode); !why.empty()) return why;
    } else if (errno != ENOENT) {
        return std::strerror(errno);
    }
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    return why_not_writable(folder, W_OK | X_OK, st.st_mode);
}

std::string cannot_be_written(const std::filesystem::path& path) {
    const std::string why = why_unwritable(path);
    return path.string() + ": cannot be written: " + (why.empty() ? "writing it failed" : why);
}
