/*
 * Before a save overwrites a file that could not be read, this code sets its bytes aside under the
 * first numbered name that is free. Each name already taken is compared with the file byte by
 * byte, so saving over the same unreadable content again adds no second copy. A new copy counts as
 * made only once it has been flushed to disk.
 */
#include "storage/files/kept_copies.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "storage/files/shortened_names.hpp"
#include "storage/guarded.hpp"

namespace {

constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";
// Past this many different unreadable contents of one file, a save is refused
// rather than the folder filled with copies.
constexpr int MAX_UNREADABLE_COPIES = 100;

bool same_content(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    const auto size_a = std::filesystem::file_size(a, ec);
    if (ec) return false;
    const auto size_b = std::filesystem::file_size(b, ec);
    if (ec || size_a != size_b) return false;
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    if (!in_a || !in_b) return false;
    std::vector<char> buf_a(1 << 16), buf_b(1 << 16);
    for (;;) {
        in_a.read(buf_a.data(), static_cast<std::streamsize>(buf_a.size()));
        in_b.read(buf_b.data(), static_cast<std::streamsize>(buf_b.size()));
        // Counts differ when one file changed length after the sizes were compared.
        if (in_a.gcount() != in_b.gcount()) return false;
        if (!std::equal(buf_a.begin(), buf_a.begin() + in_a.gcount(), buf_b.begin())) return false;
        // Two empty reads mean the end of both files or a read error; only the former makes them
        // equal.
        if (in_a.gcount() == 0) return !in_a.bad() && !in_b.bad();
    }
}

// Copies from to a new file copy and makes it durable; on failure nothing
// is left at copy.
bool copy_durably(const std::filesystem::path& from, const std::filesystem::path& copy) {
    std::error_code ec;
    bool ok = std::filesystem::copy_file(from, copy, std::filesystem::copy_options::none, ec);
    if (ok) {
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        // The close comes first in the condition, so the descriptor is released even when the
        // flush failed.
        if (fd >= 0) ok = ::close(fd) == 0 && ok;
    }
    if (!ok) std::filesystem::remove(copy, ec);
    return ok;
}

}  // namespace

std::filesystem::path numbered_copy(const std::filesystem::path& file, const std::filesystem::path& dir,
                                    std::string_view suffix, int n) {
    std::string tail(suffix);
    if (n > 0) tail += "." + std::to_string(n);
    // The tail is never cut: ".unreadable.12" takes 14 bytes, which leaves the name 241 of the
    // 255.
    return dir / (shortened_file_name(file.filename().string(), MAX_FILE_NAME_BYTES - tail.size()) + tail);
}

bool keep_unreadable_copy(const std::filesystem::path& path) noexcept {
    return guarded(
        [&]() -> bool {
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
            for (int n = 0; n < MAX_UNREADABLE_COPIES; ++n) {
                const std::filesystem::path copy = numbered_copy(path, path.parent_path(), UNREADABLE_SUFFIX, n);
                std::error_code ec;
                const auto status = std::filesystem::symlink_status(copy, ec);
                // The link itself is examined, so a dangling link counts as a taken name and the
                // search moves on.
                if (status.type() == std::filesystem::file_type::not_found) return copy_durably(path, copy);
                if (same_content(path, copy)) return true;
            }
            return false;
        },
        false);
}
