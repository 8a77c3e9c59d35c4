/*
 * Reading is all or nothing: the caller gets the complete bytes of a regular file within the size
 * limit, or nothing. The other two functions look at the path again afterwards to explain a
 * refusal, so they describe the file as it is then, which may differ from what the read met.
 */
#include "storage/files/whole_file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "storage/guarded.hpp"
#include "storage/read_limits.hpp"

namespace {

// The whole content of a regular file of at most MAX_FILE_BYTES, or nullopt.
// Opening does not block on a FIFO, and a folder or device is refused rather
// than read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> result;
    // The open descriptor is examined, not the path, so the checks hold for the very file that is
    // read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= MAX_FILE_BYTES) {
        std::string text;
        text.reserve(static_cast<std::size_t>(st.st_size));
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (n == 0) {
                // Set only at the end of the file, so an error or an excess leaves nullopt; an
                // empty file gives an empty string.
                result = std::move(text);
                break;
            }
            text.append(buf, static_cast<std::size_t>(n));
            // The file may grow after its size was checked, so the limit is applied to the bytes
            // actually read as well.
            if (text.size() > MAX_FILE_BYTES) break;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

std::optional<std::string> read_text_file(const std::filesystem::path& path) noexcept {
    return guarded([&] { return read_whole_file(path); }, std::nullopt);
}

std::string why_unreadable(const std::filesystem::path& path) noexcept {
    return guarded(
        [&]() -> std::string {
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return std::strerror(errno);
            struct stat st {};
            const bool stated = ::fstat(fd, &st) == 0;
            // Saved at once, because the close may overwrite errno.
            const int stat_error = errno;
            ::close(fd);
            if (!stated) return std::strerror(stat_error);
            if (S_ISDIR(st.st_mode)) return "is a folder";
            if (!S_ISREG(st.st_mode)) return "is not a regular file";
            if (static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES)
                return "is larger than " + std::to_string(MAX_FILE_MIB) + " MiB";
            // Everything checked here passes, so the cause lay in the read, which is not repeated.
            return "reading it failed";
        },
        [](const std::exception& e) { return std::string(e.what()); });
}

// Needs no permission to read the file, as it never opens it. A file of exactly the limit is not
// too large, and a missing one gives false.
bool too_large_to_read(const std::filesystem::path& path) noexcept {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES;
}

