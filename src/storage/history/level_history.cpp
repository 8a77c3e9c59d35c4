/*
 * Saves what a level file holds before it is replaced or deleted, thins the saved versions, and
 * lists and restores them. keep_version_before_write and delete_level_keeping_history both go
 * through keep, which notes the level's path, adds a numbered version and then prunes. A deletion
 * renames the level's folder to one with the time of deletion; a restore to the same path may
 * rename it back. Listing and restoring find the folder through versions_folder or by its name.
 * The state is all on disk and read anew in each call.
 */
#include "storage/history/level_history.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <system_error>

#include "storage/files/atomic_write.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/files/folder_lock.hpp"
#include "storage/guarded.hpp"
#include "storage/history/history_folder.hpp"
#include "storage/level/level_codec.hpp"
#include "storage/files/write_if_changed.hpp"

namespace fs = std::filesystem;
using namespace history_folder;

namespace {

// The same name as in history_folder.cpp, where noted_level reads it: were they to differ, no
// folder written here would be recognised.
constexpr const char* LEVEL_NOTE = "level.txt";
constexpr std::time_t DAY_SECONDS = 86400;
// Names tried for one new version or one deleted level's folder before
// giving up: each is taken only by something put there from outside.
constexpr int MAX_NAME_TRIES = 64;

std::string readable_time(const std::string& stamp) {
    // YYYYMMDDTHHMMSSZ -> YYYY-MM-DD HH:MM:SS UTC
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) + ":" +
           stamp.substr(11, 2) + ":" + stamp.substr(13, 2) + " UTC";
}

LevelVersion shown(const StoredVersion& v) { return {v.number, readable_time(v.stamp), v.file}; }

std::vector<LevelVersion> shown(const std::vector<StoredVersion>& versions) {
    std::vector<LevelVersion> out;
    for (const StoredVersion& v : versions) out.push_back(shown(v));
    return out;
}

// Links are not followed, so a dangling link counts as something, and so does a path that cannot
// be examined: a level in a folder closed to the program is not taken for a deleted one.
bool nothing_at(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::not_found;
}

// Lets the versions the keeping rule lets go, but never the one just kept
// (which stray numbers above it could place among the old).
void prune(const std::vector<StoredVersion>& versions, std::time_t now, const fs::path& just_kept) {
    std::vector<std::string> stamps;
    for (const StoredVersion& v : versions) stamps.push_back(stamp_of(age_time(v, now)));
    for (std::size_t i : versions_past_keeping(stamps, now)) {
        if (versions[i].file == just_kept) continue;
        std::error_code ec;
        fs::remove(versions[i].file, ec);
    }
}

// Lets the versions of levels whose file is gone go by age alone, and the
// folder with the last of them.
void prune_deleted(const fs::path& history, std::time_t now) {
    std::error_code ec;
    fs::directory_iterator it(history, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path folder = it->path();
        const auto level = noted_level(folder);
        // Two kinds of folder pass: one set aside by a deletion, and a live one whose level file
        // was removed by other means.
        if (!level || (!is_deleted_folder_name(folder.filename().string()) && !nothing_at(*level))) continue;
        for (const StoredVersion& v : stored_versions(folder)) {
            std::error_code ignored;
            if (age_time(v, now) < now - DAILY_VERSION_DAYS * DAY_SECONDS) fs::remove(v.file, ignored);
        }
        // Listed again from disk: a version that could not be removed keeps its folder and its
        // note.
        if (!stored_versions(folder).empty()) continue;
        std::error_code ignored;
        // The note goes first, since fs::remove takes only an empty folder; anything else in it
        // leaves the folder standing.
        fs::remove(folder / LEVEL_NOTE, ignored);
        fs::remove(folder, ignored);
    }
}

// Keeps bytes, what the level's file holds, as its newest version unless
// that holds them already; why not when it could not.
std::string keep(const fs::path& history, const fs::path& level, const std::string& bytes) {
    const fs::path folder = live_folder(history, level);
    if (std::string why = make_folder(folder); !why.empty()) return why;
    // Two instances of the program saving one level number their versions in turn.
    const FolderLock lock(folder);
    // The note comes before the version: noted_level passes over a folder without one, and its
    // versions could not be listed once the level is deleted. The path is the one the key was
    // hashed from, as noted_level demands.
    const fs::path note = folder / LEVEL_NOTE;
    const std::string where = absolute_level(level).string() + "\n";
    if (!file_holds_exactly(note, where) && !write_file_atomically(note, where))
        return "cannot write " + note.string();

    // Only the newest version is compared, so content that goes from A to B and back to A is kept
    // three times.
    std::vector<StoredVersion> versions = stored_versions(folder);
    // A save that failed and is tried again keeps the bytes once.
    if (!versions.empty() && file_holds_exactly(versions.back().file, bytes)) return {};
    const std::time_t now = std::time(nullptr);
    int number = next_number(versions);
    fs::path version;
    for (int tries = 0;; ++tries) {
        if (number < 1 || number > MAX_NUMBER || tries == MAX_NAME_TRIES)
            return "no free version name in " + folder.string();
        // A copy of its own, never a link: a program that writes the level
        // file in place must not change what was kept.
        version = folder / version_name(number, now);
        const WriteResult made = create_file_atomically(version, bytes);
        if (made == WriteOutcome::Written) {
            versions.push_back({number, stamp_of(now), version});
            // After a gap was filled the new number can lie below the largest, and prune takes the
            // order of the list for age.
            std::sort(versions.begin(), versions.end(),
                      [](const StoredVersion& a, const StoredVersion& b) { return a.number < b.number; });
            break;
        }
        if (made != WriteOutcome::Exists) return "cannot write " + version.string();
        ++number;
    }
    prune(versions, now, version);
    prune_deleted(history, now);
    return {};
}

RestoreResult restore_outcome(RestoreResult::Outcome outcome, std::string problem) {
    RestoreResult r;
    r.outcome = outcome;
    r.problem = std::move(problem);
    return r;
}

void report(const fs::path& level, const std::string& why) {
    std::fprintf(stderr, "zandrilo: no earlier version of %s could be kept: %s\n", level.c_str(), why.c_str());
}

// The deleted levels' folders that were the level's, newest last.
std::vector<fs::path> deleted_folders_of(const fs::path& history, const fs::path& level) {
    const std::string key = level_key(level);
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(history, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(key) && is_deleted_folder_name(name) && noted_level(it->path())) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The folder whose versions are the level's (level_versions says which).
fs::path versions_folder(const fs::path& history, const fs::path& level) {
    const fs::path live = live_folder(history, level);
    // The live folder wins when it has versions or when anything stands at the level's path: a new
    // file under a deleted level's name does not get the old one's versions.
    if (!stored_versions(live).empty() || !nothing_at(level)) return live;
    const std::vector<fs::path> deleted = deleted_folders_of(history, level);
    return deleted.empty() ? live : deleted.back();
}

// A deleted level's folder becomes its level's history again, unless
// another already is.
void take_history_back(const fs::path& history, const fs::path& folder, const fs::path& level) {
    const fs::path live = live_folder(history, level);
    if (folder == live || !nothing_at(live)) return;
    std::error_code ec;
    // A failed rename is passed over: the level file has been written by now, and the versions
    // stay readable in folder.
    fs::rename(folder, live, ec);
}

// The bytes of version number in folder, checked as a restore needs them.
RestoreResult read_for_restore(const fs::path& folder, int number, bool force, std::string& bytes) {
    using O = RestoreResult::Outcome;
    // bytes is filled only together with Restored, which here means read and checked; the caller
    // has still to write the file. force passes over the check as a level, not over a failed read.
    for (const StoredVersion& v : stored_versions(folder)) {
        if (v.number != number) continue;
        const auto read = read_text_file(v.file);
        if (!read) return restore_outcome(O::Failed, "version " + std::to_string(number) + " cannot be read: " + why_unreadable(v.file));
        if (!force && !summarize_level_text(*read))
            return restore_outcome(O::Unreadable, "version " + std::to_string(number) +
                                       " does not read as a level (it is empty or cut short)");
        bytes = *read;
        return restore_outcome(O::Restored, {});
    }
    return restore_outcome(O::NoSuchVersion, "there is no version " + std::to_string(number));
}

}  // namespace

std::vector<std::size_t> versions_past_keeping(const std::vector<std::string>& stamps, std::time_t now) noexcept {
    std::vector<std::size_t> drop;
    if (stamps.size() <= MAX_RECENT_VERSIONS) return drop;
    // Today counts as one of the days, hence the minus one: for a span of 3 days and a now on 10
    // March 2024, the oldest day is 20240308.
    const std::string oldest_day = stamp_of(now - static_cast<std::time_t>(DAILY_VERSION_DAYS - 1) * DAY_SECONDS).substr(0, 8);
    std::map<std::string, std::size_t> newest_of_day;
    // Later indexes overwrite earlier ones, so each day ends with its newest version. The recent
    // ones take part as well: when a day's newest is among them, the daily rule spares no older
    // one of that day.
    for (std::size_t i = 0; i < stamps.size(); ++i) newest_of_day[stamps[i].substr(0, 8)] = i;
    // The last MAX_RECENT_VERSIONS are out of reach whatever their age. Were that 2, five stamps
    // would put indexes 0, 1 and 2 to the daily rule and leave 3 and 4 alone.
    for (std::size_t i = 0; i + MAX_RECENT_VERSIONS < stamps.size(); ++i) {
        const std::string day = stamps[i].substr(0, 8);
        if (day >= oldest_day && newest_of_day[day] == i) continue;
        drop.push_back(i);
    }
    return drop;
}

// Returns nothing, so a version that cannot be kept is reported to stderr and does not stop the
// write that follows. An empty history turns keeping off.
void keep_version_before_write(const fs::path& history, const fs::path& level, const std::string& next) noexcept {
    if (history.empty()) return;
    guarded(
        [&] {
            std::error_code ec;
            if (!fs::is_regular_file(level, ec)) return;
            const auto bytes = read_text_file(level);
            if (!bytes) return report(level, "cannot read it: " + why_unreadable(level));
            if (*bytes == next) return;
            if (std::string why = keep(history, level, *bytes); !why.empty()) report(level, why);
        },
        [&](const std::exception& e) { report(level, e.what()); });
}

// Unlike a save, a deletion does not go on when keeping fails: the level file is removed last,
// after its bytes are kept and its folder is set aside.
std::string delete_level_keeping_history(const fs::path& history, const fs::path& level) noexcept {
    return guarded(
        [&]() -> std::string {
            if (history.empty()) return "there is no history folder to keep it in";
            const auto bytes = read_text_file(level);
            if (!bytes) return "it cannot be read: " + why_unreadable(level);
            if (std::string why = keep(history, level, *bytes); !why.empty())
                return "its last version could not be kept: " + why;
            // Set aside, the versions stay apart from any later file of this name.
            const fs::path live = live_folder(history, level);
            const std::time_t now = std::time(nullptr);
            fs::path aside;
            // The name is looked up first because a rename can replace an empty folder. Two
            // deletions of one level in the same second get names without and with -1.
            for (int attempt = 0; attempt < MAX_NAME_TRIES && aside.empty(); ++attempt) {
                const fs::path candidate = history / deleted_folder_name(level_key(level), now, attempt);
                if (nothing_at(candidate)) aside = candidate;
            }
            std::error_code ec;
            if (aside.empty()) return "no free name for its history in " + history.string();
            fs::rename(live, aside, ec);
            if (ec) return "cannot move " + live.string() + ": " + ec.message();
            fs::remove(level, ec);
            if (ec) {
                std::error_code ignored;
                // The level stays, so its versions must return to the live folder, where keep and
                // versions_folder look for them.
                fs::rename(aside, live, ignored);
                return "cannot remove it: " + ec.message();
            }
            return {};
        },
        [](const std::exception& e) { return std::string(e.what()); });
}

std::vector<LevelVersion> level_versions(const fs::path& history, const fs::path& level) noexcept {
    return guarded([&] { return shown(stored_versions(versions_folder(history, level))); },
                   std::vector<LevelVersion>{});
}

std::vector<DeletedLevel> deleted_levels(const fs::path& history) noexcept {
    return guarded(
        [&]() -> std::vector<DeletedLevel> {
            std::vector<DeletedLevel> out;
            std::error_code ec;
            fs::directory_iterator it(history, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                const auto level = noted_level(it->path());
                if (!level) continue;
                const std::string id = it->path().filename().string();
                const bool gone = nothing_at(*level);
                // gone is about the level's path, not the folder: a set-aside folder is listed
                // even when a new file has the name, and the last field of its entry then says so.
                if (!gone && !is_deleted_folder_name(id)) continue;
                const std::vector<StoredVersion> versions = stored_versions(it->path());
                if (!versions.empty()) out.push_back({*level, id, shown(versions.back()), !gone});
            }
            std::sort(out.begin(), out.end(), [](const DeletedLevel& a, const DeletedLevel& b) {
                return a.level != b.level ? a.level < b.level : a.id < b.id;
            });
            return out;
        },
        std::vector<DeletedLevel>{});
}

std::vector<LevelVersion> deleted_level_versions(const fs::path& history, const std::string& id) noexcept {
    return guarded(
        [&]() -> std::vector<LevelVersion> {
            // Only a folder of the history, named as the history names them.
            if (id.find('/') != std::string::npos || !noted_level(history / id)) return {};
            return shown(stored_versions(history / id));
        },
        std::vector<LevelVersion>{});
}

RestoreResult restore_version(const fs::path& history, const fs::path& level, int number, bool force) noexcept {
    return guarded(
        [&]() -> RestoreResult {
            // Chosen before the write: once the level file exists, versions_folder would no longer
            // turn to a deleted folder.
            const fs::path folder = versions_folder(history, level);
            std::string bytes;
            RestoreResult r = read_for_restore(folder, number, force, bytes);
            if (r.outcome == RestoreResult::Outcome::NoSuchVersion) r.problem += " of " + level.string();
            if (!r.ok()) return r;
            // What the file holds now becomes a version of its own. The wanted bytes are already
            // in memory, as the pruning this sets off may remove the very version they came from.
            keep_version_before_write(history, level, bytes);
            if (!write_file_atomically(level, bytes)) return restore_outcome(RestoreResult::Outcome::Failed, level.string() + " cannot be written");
            // Only after the write, so that a failed one leaves the deleted level's folder as it
            // was.
            take_history_back(history, folder, level);
            r.file = level;
            return r;
        },
        [](const std::exception& e) { return restore_outcome(RestoreResult::Outcome::Failed, e.what()); });
}

RestoreResult restore_deleted_version(const fs::path& history, const std::string& id, int number,
                                      const fs::path& target, bool force) noexcept {
    return guarded(
        [&]() -> RestoreResult {
            using O = RestoreResult::Outcome;
            const fs::path folder = history / id;
            const auto level = id.find('/') == std::string::npos ? noted_level(folder) : std::nullopt;
            if (!level) return restore_outcome(O::NoSuchVersion, "there is no deleted level " + id);
            std::string bytes;
            RestoreResult r = read_for_restore(folder, number, force, bytes);
            if (r.outcome == O::NoSuchVersion) r.problem += " of the deleted level " + id;
            if (!r.ok()) return r;
            const fs::path to = target.empty() ? *level : target;
            const WriteResult made = create_file_atomically(to, bytes);
            if (made == WriteOutcome::Exists) return restore_outcome(O::NameTaken, "there is a file at " + to.string() + " already");
            if (!made) return restore_outcome(O::Failed, to.string() + " cannot be written");
            // Only a restore to the level's own path brings the history back; after one to another
            // path the folder stays set aside under its id.
            if (absolute_level(to) == *level) take_history_back(history, folder, *level);
            r.file = to;
            return r;
        },
        [](const std::exception& e) { return restore_outcome(RestoreResult::Outcome::Failed, e.what()); });
}
