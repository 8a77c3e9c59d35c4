/*
 * Holds user settings behind a private JSON structure, and reads and saves them without losing
 * members it does not know. Reading copies two members out of the document, the accessors work on
 * those copies, and saving merges them back. A third member, the editor's analysis switch,
 * bypasses the copies: it is read from the document and saved by a fresh read, change and write of
 * the file. Both saves end in write_settings_document, which decides whether the file on disk may
 * be replaced.
 */
#include "storage/settings/settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "storage/files/whole_file_read.hpp"
#include "storage/guarded.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/files/kept_copies.hpp"
#include "storage/files/write_if_changed.hpp"

// The setters change only trail and music_volume, so document lags behind them until save_settings
// merges them in.
struct UserSettings::Stored {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    nlohmann::ordered_json trail = true;
    nlohmann::ordered_json music_volume = 0.5;
};

UserSettings::UserSettings() : stored_(std::make_unique<Stored>()) {}
// Copies the JSON values themselves, so the two objects can then change independently. The source
// must still own a Stored, which a moved-from one does not.
UserSettings::UserSettings(const UserSettings& other)
    : settings_file(other.settings_file), stored_(std::make_unique<Stored>(*other.stored_)) {}
UserSettings& UserSettings::operator=(const UserSettings& other) {
    if (this != &other) {
        settings_file = other.settings_file;
        stored_ = std::make_unique<Stored>(*other.stored_);
    }
    return *this;
}
// Defaulted here rather than in the header because unique_ptr needs the complete Stored to destroy
// it.
UserSettings::UserSettings(UserSettings&&) noexcept = default;
UserSettings& UserSettings::operator=(UserSettings&&) noexcept = default;
UserSettings::~UserSettings() = default;

bool UserSettings::trail_on() const { return json_truthy(stored_->trail); }
// Replaces whatever kind was stored: a member read as 1 becomes true, and is saved so.
void UserSettings::set_trail(bool on) { stored_->trail = on; }
double UserSettings::music_volume() const { return music_volume_setting(stored_->music_volume); }
// An int is kept as a JSON integer, so 1 is written as 1, where the double overload would give
// 1.0. Neither clamps; music_volume() does that on reading.
void UserSettings::set_music_volume(int whole) { stored_->music_volume = whole; }
void UserSettings::set_music_volume(double real) { stored_->music_volume = real; }
const nlohmann::ordered_json& UserSettings::document() const { return stored_->document; }
const nlohmann::ordered_json& UserSettings::stored_trail() const { return stored_->trail; }
const nlohmann::ordered_json& UserSettings::stored_music_volume() const { return stored_->music_volume; }

bool json_truthy(const nlohmann::ordered_json& v) noexcept {
    using value_t = nlohmann::ordered_json::value_t;
    switch (v.type()) {
        case value_t::null:
        case value_t::discarded:
            return false;
        case value_t::boolean:
            return v.get<bool>();
        case value_t::number_integer:
            return v.get<std::int64_t>() != 0;
        case value_t::number_unsigned:
            return v.get<std::uint64_t>() != 0;
        case value_t::number_float:
            return v.get<double>() != 0.0;
        case value_t::string:
            // The library counts any string as one value, so ask the string itself.
            return !v.get_ref<const std::string&>().empty();
        case value_t::array:
        case value_t::object:
            return !v.empty();
        case value_t::binary:
            return !v.get_binary().empty();
    }
    return true;
}

double music_volume_setting(const nlohmann::ordered_json& stored) noexcept {
    if (!stored.is_number()) return 0.5;
    const double v = stored.get<double>();
    // Needed before clamp, which returns NaN unchanged because both of its comparisons are false.
    if (std::isnan(v)) return 0.5;
    return std::clamp(v, 0.0, 1.0);
}

UserSettings read_settings(const std::filesystem::path& settings_file) noexcept {
    UserSettings s;
    s.settings_file = settings_file;
    auto value = read_json_object_file(settings_file);
    if (!value) return s;
    UserSettings::Stored& stored = *s.stored_;
    stored.document = std::move(*value);
    // The value is copied and the member stays in the document, which keeps its place in the order
    // for the next save.
    if (auto it = stored.document.find("wave_trail"); it != stored.document.end()) stored.trail = *it;
    if (auto it = stored.document.find("music_volume"); it != stored.document.end()) stored.music_volume = *it;
    return s;
}

namespace {

constexpr const char* EDITOR_ANALYSIS = "editor_analysis";

// Writes document to path unless the file already holds it. The file as it
// is now, not as it was read, decides: what the user cannot get back must
// not be replaced.
WriteResult write_settings_document(const std::filesystem::path& path, const nlohmann::ordered_json& document,
                                    Durability durability) {
    const auto text = loadable_file_text(document);
    if (!text) return WriteResult{};
    // Answers whether the file now at path may be replaced. A readable JSON object may be, an
    // oversized file may not, and anything else only if keep_unreadable_copy succeeds.
    const auto keep_what_is_there = [&path] {
        // Refused for its size alone, it may hold anything; it stays.
        if (too_large_to_read(path)) return false;
        if (read_json_object_file(path)) return true;
        return keep_unreadable_copy(path);
    };
    return write_if_changed(path, *text, durability, keep_what_is_there);
}

}  // namespace

bool editor_analysis_shown(const UserSettings& s) noexcept {
    const nlohmann::ordered_json& document = s.document();
    const auto it = document.find(EDITOR_ANALYSIS);
    // Stricter than json_truthy: a stored 1 or "true" does not equal the boolean true, so it
    // counts as off.
    return it != document.end() && *it == true;
}

WriteResult save_editor_analysis_shown(const std::filesystem::path& settings_file, bool shown,
                                       Durability durability) noexcept {
    return guarded(
        [&] {
            // An oversized file must stop here, before value_or could turn a refused read into an
            // empty object and the other members be lost from the document.
            if (too_large_to_read(settings_file)) return WriteResult{};
            nlohmann::ordered_json document =
                read_json_object_file(settings_file).value_or(nlohmann::ordered_json::object());
            // Works on the file as just read, not on a UserSettings, so trail or volume changes
            // not yet saved elsewhere are not written along with it. A UserSettings loaded earlier
            // keeps its old value for this member.
            document[EDITOR_ANALYSIS] = shown;
            return write_settings_document(settings_file, document, durability);
        },
        WriteResult{});
}

WriteResult save_settings(UserSettings& s, Durability durability) noexcept {
    // The function is noexcept, so an exception from the JSON work or an allocation that got past
    // guarded would end the program.
    return guarded(
        [&] {
            UserSettings::Stored& stored = *s.stored_;
            // Indexing by name throws on an array, string or number, so the document has to be an
            // object first.
            if (!stored.document.is_object()) stored.document = nlohmann::ordered_json::object();
            // Assigning keeps a member where it stands and appends a new one, so a
            // file written from nothing lists "wave_trail" before "music_volume".
            stored.document["wave_trail"] = stored.trail;
            stored.document["music_volume"] = stored.music_volume;
            return write_settings_document(s.settings_file, stored.document, durability);
        },
        WriteResult{});
}
