/*
 * Skips a write that would leave a file as it is: the size, then the content is compared, and only
 * a difference leads on to before_write and the atomic replacement. A standard exception on the
 * way, also one from before_write, ends as a default WriteResult, which is Failed.
 */
#include "storage/files/write_if_changed.hpp"

#include <system_error>

#include "storage/files/whole_file_read.hpp"
#include "storage/guarded.hpp"

bool file_holds_exactly(const std::filesystem::path& path, const std::string& text) noexcept {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size != text.size()) return false;
    const auto on_disk = read_text_file(path);
    return on_disk && *on_disk == text;
}

WriteResult write_if_changed(const std::filesystem::path& path, const std::string& text, Durability durability,
                             const std::function<bool()>& before_write) noexcept {
    return guarded(
        [&] {
            if (file_holds_exactly(path, text)) return WriteResult{WriteOutcome::Unchanged, path};
            if (before_write && !before_write()) return WriteResult{WriteOutcome::Failed, path};
            return write_file_atomically(path, text, durability);
        },
        WriteResult{});
}
