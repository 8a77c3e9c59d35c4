/*
 * Temporary names are built from a fixed stem, which depends only on the file's name, and a random
 * suffix. The cleanup rebuilds the same stem and so recognises leftovers of that file without any
 * record of them. Naming and matching must therefore change together.
 */
#include "storage/files/temp_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string_view>
#include <system_error>

#include "storage/files/shortened_names.hpp"
#include "storage/guarded.hpp"

namespace {

constexpr std::string_view TEMP_MARK = ".zandrilo-tmp-";
constexpr std::size_t TEMP_SUFFIX_LENGTH = 6;
constexpr std::string_view TEMP_SUFFIX_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A write that is still going on finishes within seconds; a temporary file
// older than this was left by a process that was killed.
constexpr auto STALE_TEMP_AGE = std::chrono::minutes(1);

// Every temporary name of the file, less its random suffix.
std::string temp_stem(const std::string& file_name) {
    // The leading dot, mark and suffix take 1 + 14 + 6 bytes, which leaves 234: a name of 234
    // bytes stays whole and gives exactly 255.
    const std::size_t room = MAX_FILE_NAME_BYTES - 1 - TEMP_MARK.size() - TEMP_SUFFIX_LENGTH;
    return "." + shortened_file_name(file_name, room) + std::string(TEMP_MARK);
}

bool is_temp_name_of(std::string_view name, std::string_view stem) {
    // The exact length keeps out longer names that merely begin with the stem, and makes the
    // suffix check cover six characters.
    if (name.size() != stem.size() + TEMP_SUFFIX_LENGTH || !name.starts_with(stem)) return false;
    return name.substr(stem.size()).find_first_not_of(TEMP_SUFFIX_CHARS) == std::string_view::npos;
}

std::string random_temp_suffix() {
    // Seeded once per process; the process id keeps two instances apart should the random device
    // repeat itself. A clash is still possible, so the caller creates the file exclusively and
    // tries another name.
    static std::mt19937 rng{std::random_device{}() ^ static_cast<std::uint32_t>(::getpid())};
    std::uniform_int_distribution<std::size_t> pick(0, TEMP_SUFFIX_CHARS.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < TEMP_SUFFIX_LENGTH; ++i) suffix += TEMP_SUFFIX_CHARS[pick(rng)];
    return suffix;
}

}  // namespace

std::string temp_file_name(const std::string& file_name) noexcept { return temp_stem(file_name) + random_temp_suffix(); }

void remove_stale_temp_files(const std::filesystem::path& dir, const std::string& file_name) noexcept {
    guarded(
        [&] {
            namespace fs = std::filesystem;
            const std::string stem = temp_stem(file_name);
            const auto now = fs::file_time_type::clock::now();
            std::error_code ec;
            fs::directory_iterator it(dir, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                if (!is_temp_name_of(it->path().filename().native(), stem)) continue;
                struct stat st {};
                // A link is judged as itself, so it is skipped.
                if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
                std::error_code entry_ec;
                const auto written = fs::last_write_time(it->path(), entry_ec);
                // A modification time in the future gives a negative age, and the file stays.
                if (!entry_ec && now - written > STALE_TEMP_AGE) fs::remove(it->path(), entry_ec);
            }
        },
        [] {});
}
