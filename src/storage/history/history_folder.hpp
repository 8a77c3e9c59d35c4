#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/history/level_history.hpp"

// How the history folder (level_history.hpp) is laid out, and how it is read
// when anything may have been put there by hand, by another instance of the
// program or by a file system that lost a write:
//
//   history/KEY/level.txt                 the level file's absolute path and a line break
//   history/KEY/NNNNNN-YYYYMMDDTHHMMSSZ.json   version NNNNNN, kept at that time (UTC)
//   history/KEY-deleted-YYYYMMDDTHHMMSSZ[-M]/  the same, of a level deleted at that time
//
// KEY is 16 hexadecimal digits, a hash of the level's absolute path. A name
// or a level.txt that does not fit is no part of the history: it is neither
// listed nor numbered past nor removed.

namespace history_folder {

// Version numbers run from 1 to MAX_NUMBER and are written with at least
// NUMBER_DIGITS digits.
inline constexpr int MAX_NUMBER = MAX_VERSION_NUMBER;
inline constexpr std::size_t NUMBER_DIGITS = 6;

// The level file's path as its folder is named for it: absolute, links in
// its folders resolved, whether or not the file exists.
std::filesystem::path absolute_level(const std::filesystem::path& level);
std::string level_key(const std::filesystem::path& level);
// The folder of the level's current history.
std::filesystem::path live_folder(const std::filesystem::path& history, const std::filesystem::path& level);

struct StoredVersion {
    int number = 0;
    std::string stamp;  // YYYYMMDDTHHMMSSZ
    std::filesystem::path file;
};

// "YYYYMMDDTHHMMSSZ" of a time, and the time of such a stamp (nullopt for
// anything else, also a day or an hour that does not exist).
std::string stamp_of(std::time_t t);
std::optional<std::time_t> time_of_stamp(const std::string& stamp);

std::string version_name(int number, std::time_t kept);
std::optional<StoredVersion> read_version_name(const std::filesystem::path& file);
// The versions in a level's folder, oldest (lowest number) first.
std::vector<StoredVersion> stored_versions(const std::filesystem::path& folder);
// The number for the next version: one past the largest there; when that
// would pass MAX_NUMBER (a stray name), one past the largest number whose
// next is free. 0 when every number is taken.
int next_number(const std::vector<StoredVersion>& versions);

// The time a version counts as kept for letting it go: its stamp, or, for a
// stamp later than now (a clock that was wrong, a name from elsewhere), the
// file's own time of change, never later than now.
std::time_t age_time(const StoredVersion& v, std::time_t now);

// The level a folder holds the history of, as its level.txt says, when the
// folder's name (KEY or KEY-deleted-...) is that path's key; nullopt for a
// missing, malformed or edited level.txt.
std::optional<std::filesystem::path> noted_level(const std::filesystem::path& folder);

// A name for a deleted level's folder, and whether a folder name is one.
std::string deleted_folder_name(const std::string& key, std::time_t deleted, int attempt);
bool is_deleted_folder_name(const std::string& name);

// Makes the folder and those above it. A symbolic link on the way to a
// folder that does not exist yet (a history kept on another disk) has its
// target made. Empty when the folder is there, else why not.
std::string make_folder(const std::filesystem::path& folder);

}  // namespace history_folder
