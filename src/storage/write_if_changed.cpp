/*
 * Reads before it writes: the file is compared with the text, and only on a difference does the
 * optional check run, followed by the atomic replacement.
 */
#include "storage/write_if_changed.hpp"

#include <system_error>

#include "storage/json_text.hpp"

bool file_holds_exactly(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size != text.size()) return false;
    const auto on_disk = read_text_file(path);
    // A failed read counts as a difference, so the write is still tried.
    return on_disk && *on_disk == text;
}

WriteOutcome write_if_changed(const std::filesystem::path& path, const std::string& text, Durability durability,
                              const std::function<bool()>& before_write) {
    try {
        if (file_holds_exactly(path, text)) return WriteOutcome::Unchanged;
        // An empty std::function tests false, so a missing check is skipped instead of called.
        if (before_write && !before_write()) return WriteOutcome::Failed;
        return write_file_atomically(path, text, durability) ? WriteOutcome::Written : WriteOutcome::Failed;
    } catch (const std::exception&) {
        return WriteOutcome::Failed;
    }
}
