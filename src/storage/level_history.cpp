/*
 * Keeps numbered copies of level files on disk and lists, thins out and restores them. Nothing is
 * held in memory between calls: a version's number and time are read back from its file name, and
 * a note in the folder ties it to its level. Both keep_version functions go through keep, which
 * adds one version and then prunes, so they must run before the level file is replaced or removed.
 * Restoring takes the same path first. Failures end as a message or an empty result, not as an
 * exception to the caller.
 */
#include "storage/level_history.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <system_error>

#include "storage/atomic_file.hpp"
#include "storage/fnv_hash.hpp"
#include "storage/file_io.hpp"
#include "storage/guarded.hpp"
#include "storage/write_if_changed.hpp"

namespace fs = std::filesystem;

namespace {

// The file in a level's folder that says which level file it is for.
constexpr const char* LEVEL_NOTE = "level.txt";
// Version files are "NNNNNN-YYYYMMDDTHHMMSSZ.json".
constexpr std::size_t NUMBER_DIGITS = 6;
// A full version name is thus 6 + 1 + 16 + 5 = 28 characters.
constexpr std::size_t STAMP_SIZE = 16;  // YYYYMMDDTHHMMSSZ

// weakly_canonical accepts a path whose last parts do not exist, so a deleted level still leads to
// the folder it had.
fs::path absolute_level(const fs::path& level) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(level, ec);
    if (ec) p = fs::absolute(level, ec);
    return p.lexically_normal();
}

// The folder name is the path's hash as 16 zero-padded hex digits (17 bytes with the NUL).
// Changing the hash or the path's normal form would cut existing histories off from their levels.
fs::path level_folder(const fs::path& history, const fs::path& level) {
    FnvHash h;
    h.text(absolute_level(level).string());
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h.value()));
    return history / name;
}

struct StoredVersion {
    int number;
    std::string stamp;  // YYYYMMDDTHHMMSSZ
    fs::path file;
};

std::optional<StoredVersion> read_version_name(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.size() != NUMBER_DIGITS + 1 + STAMP_SIZE + 5 || name[NUMBER_DIGITS] != '-' || !name.ends_with(".json"))
        return std::nullopt;
    int number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + NUMBER_DIGITS, number);
    // All six characters must be digits: "12x456" stops the parse early, "-00001" gives -1 and
    // "000000" gives 0, and each is refused.
    if (ec != std::errc() || end != name.data() + NUMBER_DIGITS || number < 1) return std::nullopt;
    return StoredVersion{number, name.substr(NUMBER_DIGITS + 1, STAMP_SIZE), file};
}

std::vector<StoredVersion> stored_versions(const fs::path& folder) {
    std::vector<StoredVersion> versions;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (auto v = read_version_name(e.path())) versions.push_back(*v);
    // Directory order is unspecified, while callers take back() as the newest version and the
    // keeping rule expects oldest first.
    std::sort(versions.begin(), versions.end(),
              [](const StoredVersion& a, const StoredVersion& b) { return a.number < b.number; });
    return versions;
}

// UTC and fixed-width fields make the text order of stamps their time order, which the keeping
// rule relies on when it compares days.
std::string stamp_of(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[STAMP_SIZE + 1];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

std::string readable_time(const std::string& stamp) {
    // YYYYMMDDTHHMMSSZ -> YYYY-MM-DD HH:MM:SS UTC
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) + ":" +
           stamp.substr(11, 2) + ":" + stamp.substr(13, 2) + " UTC";
}

LevelVersion shown(const StoredVersion& v) { return {v.number, readable_time(v.stamp), v.file}; }

// stamps runs parallel to versions, so the places returned index both. A file that cannot be
// removed is ignored here and considered again at the next prune.
void prune(const std::vector<StoredVersion>& versions, std::time_t now) {
    std::vector<std::string> stamps;
    for (const StoredVersion& v : versions) stamps.push_back(v.stamp);
    for (std::size_t i : versions_past_keeping(stamps, now)) {
        std::error_code ec;
        fs::remove(versions[i].file, ec);
    }
}

// Keeps the file's bytes as the newest version of its level; why not when
// it could not.
std::string keep(const fs::path& history, const fs::path& level) {
    // The version may share its storage with the level file through a hard link, so a caller that
    // then wrote the level in place would change the version too.
    const fs::path folder = level_folder(history, level);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make " + folder.string() + ": " + ec.message();
    const fs::path note = folder / LEVEL_NOTE;
    const std::string where = absolute_level(level).string() + "\n";
    // The note comes before the version because deleted_levels cannot name a level from the hash
    // alone.
    if (!file_holds_exactly(note, where) && !write_file_atomically(note, where))
        return "cannot write " + note.string();

    std::vector<StoredVersion> versions = stored_versions(folder);
    // One past the highest number left, so gaps from pruning are not refilled: with 3 and 7 left,
    // the next is 8.
    const int number = versions.empty() ? 1 : versions.back().number + 1;
    const std::time_t now = std::time(nullptr);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06d", number);
    const fs::path version = folder / (std::string(digits) + "-" + stamp_of(now) + ".json");
    // The old file is about to be replaced by a rename, or removed: a link
    // to it keeps its bytes without copying them. Across file systems, or
    // where links are refused, they are copied.
    if (::linkat(AT_FDCWD, level.c_str(), AT_FDCWD, version.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const auto bytes = read_text_file(level);
        if (!bytes) return "cannot read " + level.string();
        if (create_file_atomically(version, *bytes) != WriteOutcome::Written)
            return "cannot write " + version.string();
    }
    // The new number is the highest, so appending keeps the list sorted without reading the folder
    // again.
    versions.push_back({number, stamp_of(now), version});
    prune(versions, now);
    return {};
}

bool is_regular(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

void report(const fs::path& level, const std::string& why) {
    std::fprintf(stderr, "zandrilo: no earlier version of %s could be kept: %s\n", level.c_str(), why.c_str());
}

}  // namespace

std::vector<std::size_t> versions_past_keeping(const std::vector<std::string>& stamps, std::time_t now) noexcept {
    std::vector<std::size_t> drop;
    if (stamps.size() <= MAX_RECENT_VERSIONS) return drop;
    // Today counts as the first of the 30 days, hence 29 days back: on the 30th of a month the
    // oldest day kept is the 1st.
    const std::string oldest_day = stamp_of(now - static_cast<std::time_t>(DAILY_VERSION_DAYS - 1) * 86400).substr(0, 8);
    std::map<std::string, std::size_t> newest_of_day;
    // Later places overwrite earlier ones, which leaves each day's newest. The recent versions
    // count too, so an older one from the same day as a recent one is not its day's newest.
    for (std::size_t i = 0; i < stamps.size(); ++i) newest_of_day[stamps[i].substr(0, 8)] = i;
    // The last 20 places are not examined. With 25 stamps from one day, places 0 to 4 are, and all
    // five go because that day's newest is place 24.
    for (std::size_t i = 0; i + MAX_RECENT_VERSIONS < stamps.size(); ++i) {
        const std::string day = stamps[i].substr(0, 8);
        if (day >= oldest_day && newest_of_day[day] == i) continue;
        drop.push_back(i);
    }
    return drop;
}

void keep_version_before_write(const fs::path& history, const fs::path& level, const std::string& next) noexcept {
    if (history.empty()) return;
    guarded(
        [&] {
            // Without the comparison, repeated saves of unchanged bytes would push real changes
            // out of the recent versions.
            if (!is_regular(level) || file_holds_exactly(level, next)) return;
            if (std::string why = keep(history, level); !why.empty()) report(level, why);
        },
        [&](const std::exception& e) { report(level, e.what()); });
}

void keep_version_before_delete(const fs::path& history, const fs::path& level) noexcept {
    if (history.empty()) return;
    guarded(
        [&] {
            // There is no next text to compare with, so the last state is kept even when the
            // newest version already holds the same bytes.
            if (!is_regular(level)) return;
            if (std::string why = keep(history, level); !why.empty()) report(level, why);
        },
        [&](const std::exception& e) { report(level, e.what()); });
}

std::vector<LevelVersion> level_versions(const fs::path& history, const fs::path& level) noexcept {
    return guarded(
        [&]() -> std::vector<LevelVersion> {
            std::vector<LevelVersion> out;
            // A missing folder gives an empty list, and so does a failure part way.
            for (const StoredVersion& v : stored_versions(level_folder(history, level))) out.push_back(shown(v));
            return out;
        },
        std::vector<LevelVersion>{});
}

std::vector<DeletedLevel> deleted_levels(const fs::path& history) noexcept {
    return guarded(
        [&]() -> std::vector<DeletedLevel> {
            std::vector<DeletedLevel> out;
            std::error_code ec;
            for (const fs::directory_entry& e : fs::directory_iterator(history, ec)) {
                const auto note = read_text_file(e.path() / LEVEL_NOTE);
                // keep ends the note with a newline; a note without one is skipped. Just that last
                // character is cut off, so the path itself stays whole.
                if (!note || note->empty() || note->back() != '\n') continue;
                const fs::path level = note->substr(0, note->size() - 1);
                std::error_code gone;
                // The link itself is looked at, so a dangling symbolic link still counts as
                // present. A status that cannot be read is not not_found either, and the level is
                // then not listed as deleted.
                if (fs::symlink_status(level, gone).type() != fs::file_type::not_found) continue;
                const std::vector<StoredVersion> versions = stored_versions(e.path());
                if (!versions.empty()) out.push_back({level, shown(versions.back())});
            }
            std::sort(out.begin(), out.end(), [](const DeletedLevel& a, const DeletedLevel& b) { return a.level < b.level; });
            return out;
        },
        std::vector<DeletedLevel>{});
}

std::string restore_version(const fs::path& history, const fs::path& level, int number) noexcept {
    return guarded(
        [&]() -> std::string {
            for (const StoredVersion& v : stored_versions(level_folder(history, level))) {
                if (v.number != number) continue;
                // The bytes must be read before the current file is kept, since that step prunes
                // and may remove this very version: restoring the oldest of 20 adds a 21st, which
                // puts the oldest up for removal.
                const auto bytes = read_text_file(v.file);
                if (!bytes) return "version " + std::to_string(number) + " cannot be read";
                keep_version_before_write(history, level, *bytes);
                if (!write_file_atomically(level, *bytes)) return level.string() + " cannot be written";
                return {};
            }
            return "there is no version " + std::to_string(number) + " of " + level.string();
        },
        [](const std::exception& e) { return std::string(e.what()); });
}
