#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Earlier versions of level files, kept in a history folder of the program's
// own (never the levels folder, so the level list never shows them): before
// a write changes a level's bytes, or a delete removes it, a copy of the
// bytes it held becomes its newest version, unless the newest version holds
// them already. Each level has a folder there named for the level file's
// absolute path, so a level renamed through the program keeps its history,
// and a file moved or renamed outside starts a new one. A level deleted
// through the program takes its folder along: a later file of the same name
// starts a history of its own (history_folder.hpp has the layout).
//
// Of each level the newest MAX_RECENT_VERSIONS stay, and besides them the
// newest of each day for DAILY_VERSION_DAYS days; the rest go, oldest first.
// A deleted level's versions go once they are DAILY_VERSION_DAYS days old,
// and with the last of them its folder; those of every deleted level are
// let go so whenever a version is kept. An empty history folder keeps
// nothing.

inline constexpr std::size_t MAX_RECENT_VERSIONS = 20;
// Versions are numbered from 1 to this.
inline constexpr int MAX_VERSION_NUMBER = 999'999'999;
inline constexpr int DAILY_VERSION_DAYS = 30;

struct LevelVersion {
    int number = 0;            // from 1, in the order they were kept
    std::string time;          // when it was kept, "2026-12-16 13:45:01 UTC"
    std::filesystem::path file;
};

struct DeletedLevel {
    std::filesystem::path level;  // where it was
    // What names it for deleted_level_versions and restore_deleted_version.
    std::string id;
    LevelVersion newest;
    // Another file has its name now.
    bool name_taken = false;
};

// Of versions kept at the times stamps ("YYYYMMDDTHHMMSSZ", oldest first),
// the places of those the keeping rule lets go at time now.
std::vector<std::size_t> versions_past_keeping(const std::vector<std::string>& stamps, std::time_t now) noexcept;

// Keeps what the file at level holds now as its newest version, unless it
// holds next already, the newest version holds it or it is no regular file.
// A version that cannot be kept is reported on standard error and never
// stops the write that follows.
void keep_version_before_write(const std::filesystem::path& history, const std::filesystem::path& level,
                               const std::string& next) noexcept;

// Removes the level file, its last state kept first as its newest version
// and its history set aside as a deleted level's. Nothing is removed when
// that could not be done (no history folder, a folder or a disk that takes
// no file, a file that cannot be read); the answer is then why not, in
// words for the screen, and empty when the level is gone.
std::string delete_level_keeping_history(const std::filesystem::path& history,
                                         const std::filesystem::path& level) noexcept;

// The versions of the level, oldest first. For a level whose file is gone
// and that has no versions under its path, those of the level most lately
// deleted there.
std::vector<LevelVersion> level_versions(const std::filesystem::path& history, const std::filesystem::path& level) noexcept;

// The levels with versions whose file is gone: deleted through the program
// (also when another file has the name now) or outside it.
std::vector<DeletedLevel> deleted_levels(const std::filesystem::path& history) noexcept;
std::vector<LevelVersion> deleted_level_versions(const std::filesystem::path& history, const std::string& id) noexcept;

// What a restore did.
struct RestoreResult {
    // NameTaken: a deleted level's file name has another file now.
    enum class Outcome { Restored, NoSuchVersion, Unreadable, NameTaken, Failed };
    Outcome outcome = Outcome::Failed;
    std::string problem;  // why not, in words; empty when restored
    std::filesystem::path file;  // where the version was put

    bool ok() const { return outcome == Outcome::Restored; }
};

// Puts version number back as the level's file with a safe write, keeping
// what the file holds now as the newest version, so that a restore can be
// undone the same way. The versions are those level_versions lists. A
// version that does not read as a level (empty, cut short) is put back only
// with force.
RestoreResult restore_version(const std::filesystem::path& history, const std::filesystem::path& level, int number,
                              bool force) noexcept;

// Puts version number of the deleted level id back as a new file at target
// (where the level was when target is empty); nothing is replaced. Put back
// where it was, the level takes its history along again.
RestoreResult restore_deleted_version(const std::filesystem::path& history, const std::string& id, int number,
                                      const std::filesystem::path& target, bool force) noexcept;
