/*
 * Turns a level's path, a version number and a time into the names the history uses on disk, and
 * checks such names when it reads them back. The level's absolute path is hashed into the key its
 * folder is named by, and noted_level hashes the noted path again to prove that a folder belongs
 * to it. Nothing is held between calls: listing and numbering start from the folder as it is.
 */
#include "storage/history/history_folder.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "storage/files/whole_file_read.hpp"
#include "storage/fnv_hash.hpp"

namespace fs = std::filesystem;

namespace history_folder {

namespace {

constexpr std::size_t KEY_SIZE = 16;
constexpr std::size_t STAMP_SIZE = 16;  // YYYYMMDDTHHMMSSZ
// Nine digits at most keep std::stoi within a 32-bit int: 999999999 is below 2147483647.
constexpr std::size_t MAX_NUMBER_DIGITS = 9;
constexpr std::string_view DELETED_MARK = "-deleted-";
constexpr const char* LEVEL_NOTE = "level.txt";
// Links followed, at most, on the way to a folder to be made.
constexpr int MAX_LINKS = 8;

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Padded with zeros to 16 digits, so that every key has the length the folder names are cut apart
// by.
std::string key_of_text(const std::string& absolute) {
    FnvHash h;
    h.text(absolute);
    char name[KEY_SIZE + 1];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h.value()));
    return name;
}

bool is_key(std::string_view s) {
    return s.size() == KEY_SIZE &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

fs::path absolute_level(const fs::path& level) {
    // Absolute first: a bare relative name is the working folder's, whether
    // or not its file exists.
    std::error_code ec;
    fs::path p = fs::absolute(level, ec);
    if (ec) p = level;
    // Resolves links in the part of the path that exists and appends the rest, so a plain file
    // keeps its key after it is deleted, while its folders stay.
    fs::path resolved = fs::weakly_canonical(p, ec);
    if (!ec) p = resolved;
    return p.lexically_normal();
}

std::string level_key(const fs::path& level) { return key_of_text(absolute_level(level).string()); }

fs::path live_folder(const fs::path& history, const fs::path& level) { return history / level_key(level); }

std::string stamp_of(std::time_t t) {
    std::tm tm{};
    // UTC, so that stamps sort as text in the order of their times, whatever the local zone.
    gmtime_r(&t, &tm);
    char text[STAMP_SIZE + 1];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

std::optional<std::time_t> time_of_stamp(const std::string& stamp) {
    if (stamp.size() != STAMP_SIZE || stamp[8] != 'T' || stamp[15] != 'Z') return std::nullopt;
    if (!all_digits(std::string_view(stamp).substr(0, 8)) || !all_digits(std::string_view(stamp).substr(9, 6)))
        return std::nullopt;
    const auto field = [&](std::size_t at, std::size_t size) { return std::stoi(stamp.substr(at, size)); };
    std::tm tm{};
    tm.tm_year = field(0, 4) - 1900;
    tm.tm_mon = field(4, 2) - 1;
    tm.tm_mday = field(6, 2);
    tm.tm_hour = field(9, 2);
    tm.tm_min = field(11, 2);
    tm.tm_sec = field(13, 2);
    // timegm carries excess fields over instead of refusing them: 20240231T000000Z becomes the 2nd
    // of March and is written back as 20240302T000000Z.
    const std::time_t t = timegm(&tm);
    // A 31st of February or an hour 25 comes back as another stamp.
    if (stamp_of(t) != stamp) return std::nullopt;
    return t;
}

std::string version_name(int number, std::time_t kept) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(NUMBER_DIGITS), number);
    return std::string(digits) + "-" + stamp_of(kept) + ".json";
}

std::optional<StoredVersion> read_version_name(const fs::path& file) {
    const std::string name = file.filename().string();
    const auto dash = name.find('-');
    if (dash == std::string::npos || dash < NUMBER_DIGITS || dash > MAX_NUMBER_DIGITS) return std::nullopt;
    const std::string_view digits = std::string_view(name).substr(0, dash);
    // Only the form version_name writes: six digits, or more with no leading zero.
    if (!all_digits(digits) || (dash > NUMBER_DIGITS && digits.front() == '0')) return std::nullopt;
    // For 000012-20240131T120000Z.json the dash is at 6 and the size 6 + 1 + 16 + 5 = 28; the
    // exact size also keeps the substr below in range.
    if (name.size() != dash + 1 + STAMP_SIZE + 5 || !name.ends_with(".json")) return std::nullopt;
    const int number = std::stoi(std::string(digits));
    const std::string stamp = name.substr(dash + 1, STAMP_SIZE);
    if (number < 1 || !time_of_stamp(stamp)) return std::nullopt;
    return StoredVersion{number, stamp, file};
}

std::vector<StoredVersion> stored_versions(const fs::path& folder) {
    std::vector<StoredVersion> versions;
    std::error_code ec;
    // A missing or unreadable folder sets ec and gives an empty list, not an exception.
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A link or a folder under a version's name is nothing the history made.
        std::error_code type_ec;
        if (it->symlink_status(type_ec).type() != fs::file_type::regular) continue;
        if (auto v = read_version_name(it->path())) versions.push_back(std::move(*v));
    }
    // By number and not by name: as text, 1000000 would come before 999999.
    std::sort(versions.begin(), versions.end(), [](const StoredVersion& a, const StoredVersion& b) {
        return a.number != b.number ? a.number < b.number : a.stamp < b.stamp;
    });
    // A number is one version: of two files with one number, the older counts.
    versions.erase(std::unique(versions.begin(), versions.end(),
                               [](const StoredVersion& a, const StoredVersion& b) { return a.number == b.number; }),
                   versions.end());
    return versions;
}

// Needs the list sorted and without duplicates, as stored_versions gives it. With 1, 2, 5 and
// MAX_NUMBER the search goes down from the top and finds 6, the number after 5, free; an unbroken
// run from 4 to MAX_NUMBER leaves 1, and one from 1 leaves nothing.
int next_number(const std::vector<StoredVersion>& versions) {
    if (versions.empty()) return 1;
    if (versions.back().number < MAX_NUMBER) return versions.back().number + 1;
    for (std::size_t i = versions.size() - 1; i-- > 0;) {
        if (versions[i + 1].number != versions[i].number + 1) return versions[i].number + 1;
    }
    return versions.front().number > 1 ? 1 : 0;
}

std::time_t age_time(const StoredVersion& v, std::time_t now) {
    const std::time_t stamped = time_of_stamp(v.stamp).value_or(now);
    if (stamped <= now) return stamped;
    struct stat st {};
    // A file that cannot be examined counts as kept now, so that its age does not let it go.
    if (::stat(v.file.c_str(), &st) != 0) return now;
    return std::min<std::time_t>(st.st_mtime, now);
}

std::optional<fs::path> noted_level(const fs::path& folder) {
    const std::string name = folder.filename().string();
    const std::string key = name.substr(0, KEY_SIZE);
    if (!is_key(key) || (name.size() != KEY_SIZE && !is_deleted_folder_name(name))) return std::nullopt;
    const auto note = read_text_file(folder / LEVEL_NOTE);
    if (!note || note->size() < 2 || note->back() != '\n') return std::nullopt;
    const std::string path = note->substr(0, note->size() - 1);
    if (path.find('\n') != std::string::npos || path.find('\0') != std::string::npos) return std::nullopt;
    // The folder was named for the path it noted: an edited note names another.
    if (!fs::path(path).is_absolute() || key_of_text(path) != key) return std::nullopt;
    return fs::path(path);
}

std::string deleted_folder_name(const std::string& key, std::time_t deleted, int attempt) {
    std::string name = key + std::string(DELETED_MARK) + stamp_of(deleted);
    if (attempt > 0) name += "-" + std::to_string(attempt);
    return name;
}

bool is_deleted_folder_name(const std::string& name) {
    const std::size_t stamp_at = KEY_SIZE + DELETED_MARK.size();
    // The mark has 9 characters, so the stamp starts at 25 and the shortest name has 41; the size
    // is tested first because the parts are cut at these fixed places.
    if (name.size() < stamp_at + STAMP_SIZE || !is_key(std::string_view(name).substr(0, KEY_SIZE)) ||
        std::string_view(name).substr(KEY_SIZE, DELETED_MARK.size()) != DELETED_MARK ||
        !time_of_stamp(name.substr(stamp_at, STAMP_SIZE)))
        return false;
    const std::string_view rest = std::string_view(name).substr(stamp_at + STAMP_SIZE);
    // After the stamp comes nothing, or a dash and one to nine digits: -2 passes, a lone dash does
    // not.
    return rest.empty() || (rest.size() <= MAX_NUMBER_DIGITS + 1 && rest[0] == '-' && all_digits(rest.substr(1)));
}

std::string make_folder(const fs::path& folder) {
    std::error_code ec;
    // Each pass tries to make the whole path; when that fails, it makes the target of one dangling
    // link and tries again. The walk starts at folder and goes up, stopping at the root, which is
    // its own parent.
    for (int links = 0; links <= MAX_LINKS; ++links) {
        ec.clear();
        fs::create_directories(folder, ec);
        if (!ec && fs::is_directory(folder, ec)) return {};
        // A link to nothing on the way: its target is the folder wanted.
        bool followed = false;
        for (fs::path p = folder; !p.empty() && p != p.parent_path(); p = p.parent_path()) {
            std::error_code link_ec;
            if (fs::symlink_status(p, link_ec).type() != fs::file_type::symlink || fs::exists(p, link_ec)) continue;
            fs::path target = fs::read_symlink(p, link_ec);
            if (link_ec) break;
            // A relative target counts from the folder that holds the link, not from the working
            // folder.
            if (target.is_relative()) target = p.parent_path() / target;
            fs::create_directories(target, link_ec);
            followed = !link_ec;
            break;
        }
        if (!followed) break;
    }
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return "cannot make " + folder.string() + ": " + ec.message();
}

}  // namespace history_folder
