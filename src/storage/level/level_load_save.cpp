#include "storage/level/level_load_save.hpp"

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "storage/files/atomic_write.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/files/file_stamp.hpp"
#include "storage/guarded.hpp"
#include "storage/files/kept_copies.hpp"
#include "storage/history/level_history.hpp"
#include "storage/level/level_codec.hpp"
#include "storage/files/write_if_changed.hpp"

namespace {

constexpr std::string_view RECOVERED_SUFFIX = ".recovered";
// Recovered copies are never replaced; past this many different ones in one
// folder the next place is tried.
constexpr int MAX_RECOVERED_COPIES = 1000;

// A whole number of any size, kept as its decimal digits so that a file
// named with a huge number still takes part in the numbering.
struct BigInt {
    bool negative = false;
    std::string digits = "0";  // no leading zeros

    bool operator<(const BigInt& o) const {
        if (negative != o.negative) return negative;
        const bool magnitude_less = digits.size() != o.digits.size() ? digits.size() < o.digits.size()
                                                                     : digits < o.digits;
        const bool magnitude_equal = digits == o.digits;
        if (magnitude_equal) return false;
        return negative ? !magnitude_less : magnitude_less;
    }

    BigInt plus_one() const {
        BigInt r = *this;
        if (!negative) {
            int i = static_cast<int>(r.digits.size()) - 1;
            while (i >= 0 && r.digits[i] == '9') r.digits[i--] = '0';
            if (i < 0) {
                r.digits.insert(r.digits.begin(), '1');
            } else {
                ++r.digits[i];
            }
            return r;
        }
        // A negative number moves toward zero: subtract one from the magnitude.
        int i = static_cast<int>(r.digits.size()) - 1;
        while (r.digits[i] == '0') r.digits[i--] = '9';
        --r.digits[i];
        const auto nonzero = r.digits.find_first_not_of('0');
        r.digits = nonzero == std::string::npos ? "0" : r.digits.substr(nonzero);
        if (r.digits == "0") r.negative = false;
        return r;
    }

    std::string text() const { return negative ? "-" + digits : digits; }
};

// The white space a number in a level's file name may carry around it.
bool is_number_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f');
}

// Reads optional white space, an optional sign, decimal digits with single
// underscores allowed between two digits, optional white space.
std::optional<BigInt> parse_whole_number(std::string_view s) {
    while (!s.empty() && is_number_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_number_space(s.back())) s.remove_suffix(1);
    BigInt n;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        n.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '_' && i > 0 && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i - 1])) &&
                   std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    const auto nonzero = digits.find_first_not_of('0');
    n.digits = nonzero == std::string::npos ? "0" : digits.substr(nonzero);
    if (n.digits == "0") n.negative = false;
    return n;
}

// Removes every occurrence of word in one pass from left to right; what the
// removal joins together is not searched again.
std::string remove_all(std::string_view s, std::string_view word) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const auto found = s.find(word, pos);
        if (found == std::string_view::npos) break;
        out.append(s, pos, found - pos);
        pos = found + word.size();
    }
    out.append(s, pos);
    return out;
}

// A file the program could not read loads as the default level, and the
// first save would replace what the user may still want: its bytes are kept
// aside first. known_unreadable skips reading the file as a level: the
// document was read from it and found nothing.
bool keep_unreadable_content(const std::filesystem::path& path, bool known_unreadable) {
    if (!known_unreadable) {
        const auto text = read_text_file(path);
        if (text && summarize_level_text(*text)) return true;
    }
    return keep_unreadable_copy(path);
}

// Keeps the old file's bytes when they need keeping: what the document
// learnt when it read or wrote path answers that, and only a document that
// never met the file there reads it.
bool keep_unreadable_if_needed(const std::filesystem::path& path, const LevelData& data) {
    const LevelFileState& file = data.file_state();
    if (file.path == path) {
        switch (file.state) {
        case LevelFileState::State::Readable: return true;
        case LevelFileState::State::Unreadable: return keep_unreadable_content(path, true);
        case LevelFileState::State::Missing:
        case LevelFileState::State::None: break;
        }
    }
    return keep_unreadable_content(path, false);
}

// Why load_level found no level in a file, as its file state says it.
constexpr std::string_view NOT_A_LEVEL = "is not a level file (it holds no JSON object)";
std::string cannot_be_read(const std::filesystem::path& path) { return "cannot be read: " + why_unreadable(path); }

LevelData make_default_level() {
    LevelData level;
    level.set_member("name", "Unnamed");
    level.editable_objects();
    level.set_member("settings", {{"speed", 1}, {"bg_color", {50, 50, 80}}});
    return level;
}

}  // namespace

const LevelData& default_level() noexcept {
    static const LevelData level = make_default_level();
    return level;
}

LevelDataRef new_default_level() noexcept {
    // A document owns its members, so this copy shares nothing with the defaults.
    return std::make_shared<LevelData>(default_level());
}

void add_missing_level_members(LevelData& level) noexcept {
    const LevelData& defaults = default_level();
    for (const auto& [key, value] : defaults.members().items()) {
        if (level.has_member(key)) continue;
        if (key == "objects") {
            level.editable_objects();
        } else {
            level.set_member(key, value);
        }
    }
}

LevelDataRef load_level(const std::filesystem::path& path) noexcept {
    return guarded(
        [&] {
            // The stamp before the read: a change during it shows as one later.
            const std::optional<FileStamp> stamp = file_stamp(path);
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                auto level = new_default_level();
                level->note_file(path, LevelFileState::State::Missing, stamp, cannot_be_read(path));
                return level;
            }
            const auto text = read_text_file(path);
            std::optional<LevelData> read = text ? parse_level_text(*text) : std::nullopt;
            if (!read) {
                auto level = new_default_level();
                level->note_file(path, LevelFileState::State::Unreadable, stamp,
                                 text ? std::string(NOT_A_LEVEL) : cannot_be_read(path));
                return level;
            }
            auto level = std::make_shared<LevelData>(std::move(*read));
            add_missing_level_members(*level);
            level->note_file(path, LevelFileState::State::Readable, stamp);
            return level;
        },
        [] { return new_default_level(); });
}

LevelSummary read_level_summary(const std::filesystem::path& path) noexcept {
    return guarded(
        [&] {
            const auto text = read_text_file(path);
            if (text) {
                if (auto summary = summarize_level_text(*text)) return std::move(*summary);
            }
            return LevelSummary{"Unnamed", 0};
        },
        // Out of memory: shown as the defaults are.
        [] { return LevelSummary{"Unnamed", 0}; });
}

WriteResult save_level(const std::filesystem::path& path, LevelData& data,
                       const std::filesystem::path& history) noexcept {
    return guarded(
        [&] {
            // A file refused for its size alone loaded as an empty level; the
            // level it holds must not be replaced by that.
            if (too_large_to_read(path)) return WriteResult{};
            // Only a document within the reading limits loads again as this
            // level; anything else would be lost at the next load.
            const auto text = level_file_text(data);
            if (!text) return WriteResult{};
            if (!keep_unreadable_if_needed(path, data)) return WriteResult{};
            keep_version_before_write(history, path, *text);
            WriteResult written = write_file_atomically(path, *text);
            if (written) data.note_file(path, LevelFileState::State::Readable, file_stamp(path));
            return written;
        },
        WriteResult{});
}

WriteResult save_level_settings(const std::filesystem::path& path, LevelData& data, const LevelSettingsChange& change,
                                const std::filesystem::path& history) noexcept {
    return guarded(
        [&] {
            std::optional<nlohmann::ordered_json> old_settings;
            if (const auto* settings = data.member("settings")) old_settings = *settings;
            apply_level_settings(data, change);
            WriteResult written = save_level(path, data, history);
            if (written) return written;
            if (old_settings) {
                data.set_member("settings", std::move(*old_settings));
            } else {
                data.erase_member("settings");
            }
            return written;
        },
        WriteResult{});
}

WriteResult create_level(const std::filesystem::path& path, LevelData& data) noexcept {
    return guarded(
        [&] {
            const auto text = level_file_text(data);
            if (!text) return WriteResult{};
            WriteResult made = create_file_atomically(path, *text);
            if (made) data.note_file(path, LevelFileState::State::Readable, file_stamp(path));
            return made;
        },
        WriteResult{});
}

WriteResult write_recovered_copy(const std::filesystem::path& path, const LevelData& data,
                                 const std::filesystem::path& fallback_dir) noexcept {
    return guarded(
        [&] {
            // Everything the document holds, also beyond what a level file may
            // hold: this copy is for the user to take what they need from.
            const std::string text = unlimited_level_text(data);
            std::filesystem::path beside = path.parent_path();
            if (beside.empty()) beside = ".";
            for (const std::filesystem::path& dir : {beside, fallback_dir}) {
                if (dir.empty()) continue;
                for (int n = 0; n < MAX_RECOVERED_COPIES; ++n) {
                    const std::filesystem::path copy = numbered_copy(path, dir, RECOVERED_SUFFIX, n);
                    const WriteResult made = create_file_atomically(copy, text);
                    if (made) return made;
                    if (made == WriteOutcome::Failed) break;
                    // A close that fails again and again keeps one copy of each
                    // state of the level, not one per attempt.
                    if (file_holds_exactly(copy, text)) return WriteResult{WriteOutcome::Unchanged, copy};
                }
            }
            return WriteResult{};
        },
        WriteResult{});
}

std::filesystem::path next_level_path(const std::filesystem::path& levels_dir) noexcept {
    return guarded(
        [&]() -> std::filesystem::path {
            std::optional<BigInt> largest;
            std::error_code ec;
            std::filesystem::directory_iterator it(levels_dir, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (!name.starts_with("level") || !name.ends_with(".json")) continue;
                const auto number = parse_whole_number(remove_all(remove_all(name, "level"), ".json"));
                if (number && (!largest || *largest < *number)) largest = number;
            }
            const std::string next = largest ? largest->plus_one().text() : "1";
            return levels_dir / ("level" + next + ".json");
        },
        [&] { return levels_dir / "level1.json"; });
}

bool ensure_levels_dir(const std::filesystem::path& levels_dir) noexcept {
    return guarded(
        [&]() -> bool {
            std::error_code ec;
            std::filesystem::create_directories(levels_dir, ec);
            return std::filesystem::is_directory(levels_dir, ec);
        },
        false);
}
