#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Earlier versions of level files, kept in a history folder of the program's
// own (never the levels folder, so the level list never shows them): before
// a write changes a level's bytes, or a delete removes it, the bytes it held
// become its newest version. Each level has a folder there named for the
// level file's absolute path, so a level renamed through the program keeps
// its history, and a file moved or renamed outside starts a new one.
//
// Of each level the newest MAX_RECENT_VERSIONS stay, and besides them the
// newest of each day for DAILY_VERSION_DAYS days; the rest go, oldest first.
// An empty history folder keeps nothing.

inline constexpr std::size_t MAX_RECENT_VERSIONS = 20;
inline constexpr int DAILY_VERSION_DAYS = 30;

struct LevelVersion {
    int number = 0;            // from 1, in the order they were kept
    std::string time;          // when it was kept, "2026-12-16 13:45:01 UTC"
    std::filesystem::path file;
};

struct DeletedLevel {
    std::filesystem::path level;  // where it was
    LevelVersion newest;
};

// Of versions kept at the times stamps ("YYYYMMDDTHHMMSSZ", oldest first),
// the places of those the keeping rule lets go at time now.
std::vector<std::size_t> versions_past_keeping(const std::vector<std::string>& stamps, std::time_t now) noexcept;

// Keeps what the file at level holds now as its newest version, unless it
// holds next already or is no regular file. A version that cannot be kept
// is reported on standard error and never stops the write that follows.
void keep_version_before_write(const std::filesystem::path& history, const std::filesystem::path& level,
                               const std::string& next) noexcept;

// The same before the level is deleted.
void keep_version_before_delete(const std::filesystem::path& history, const std::filesystem::path& level) noexcept;

// The versions of the level, oldest first.
std::vector<LevelVersion> level_versions(const std::filesystem::path& history, const std::filesystem::path& level) noexcept;

// The levels with versions whose file is gone.
std::vector<DeletedLevel> deleted_levels(const std::filesystem::path& history) noexcept;

// Puts version number back as the level's file with a safe write, keeping
// what the file holds now as the newest version, so that a restore can be
// undone the same way. Empty when it worked, else why not.
std::string restore_version(const std::filesystem::path& history, const std::filesystem::path& level, int number) noexcept;
