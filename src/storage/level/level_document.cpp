/*
 * Holds a level as JSON members plus a separate object list, and reads and writes name, colours
 * and music on top of them. While list_member_ is true, members_ keeps a null under "objects" that
 * marks the list's place, and the entries are in objects_; an "objects" value of another kind is
 * an ordinary member. set_member, erase_member and editable_objects keep these three fields in
 * step. file_ holds the fingerprint against which changes are judged.
 */
#include "storage/level/level_document.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "storage/guarded.hpp"
#include "storage/json/json_whole.hpp"
#include "storage/level/level_codec.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The pointer leads into the level's own members, so it is good only until they change. A key that
// holds null still gives a pointer, not nullptr.
const Json* settings_member(const LevelData& level, const char* key) {
    const Json* settings = level.member("settings");
    if (!settings || !settings->is_object()) return nullptr;
    const auto it = settings->find(key);
    return it == settings->end() ? nullptr : &*it;
}

}  // namespace

// ---- LevelData ----

LevelData::LevelData() : members_(std::make_unique<Json>(Json::object())) {}

LevelData::LevelData(const LevelData& other)
    : members_(std::make_unique<Json>(*other.members_)),
      list_member_(other.list_member_),
      objects_(other.objects_),
      file_(other.file_) {}

// Leaves other with a fresh empty object, since the methods dereference members_ without a check.
// That allocation can throw, so this is not noexcept.
LevelData::LevelData(LevelData&& other)
    : members_(std::exchange(other.members_, std::make_unique<Json>(Json::object()))),
      list_member_(std::exchange(other.list_member_, false)),
      objects_(std::move(other.objects_)),
      file_(std::move(other.file_)) {}

LevelData& LevelData::operator=(const LevelData& other) {
    if (this != &other) *this = LevelData(other);
    return *this;
}

LevelData& LevelData::operator=(LevelData&& other) noexcept {
    if (this != &other) {
        members_.swap(other.members_);
        std::swap(list_member_, other.list_member_);
        std::swap(objects_, other.objects_);
        std::swap(file_, other.file_);
    }
    return *this;
}

LevelData::~LevelData() = default;

// Compares content, not edits: a change that has been undone counts as no change. The call
// fingerprints the whole document anew.
bool LevelData::changed_since_file() const { return file_text_fingerprint(*this) != file_.fingerprint; }

// The fingerprint is taken from the content as it stands now, so call this once the level holds
// what the file holds.
void LevelData::note_file(const std::filesystem::path& path, LevelFileState::State state,
                          std::optional<FileStamp> stamp, std::string problem) {
    file_ = LevelFileState{path, state, file_text_fingerprint(*this), stamp, std::move(problem)};
}

void LevelData::treat_as_unchanged() { file_.fingerprint = file_text_fingerprint(*this); }

LevelData LevelData::from_json(const nlohmann::ordered_json& value) {
    LevelData level;
    if (!value.is_object()) return level;
    for (const auto& [key, member] : value.items()) level.set_member(key, member);
    return level;
}

nlohmann::ordered_json LevelData::to_json() const {
    Json doc = *members_;
    if (list_member_) {
        Json list = Json::array();
        for (std::size_t i = 0; i < objects_.size(); ++i) list.push_back(objects_.entry(i));
        doc["objects"] = std::move(list);
    }
    return doc;
}

bool LevelData::has_member(std::string_view key) const { return members_->contains(key); }

const nlohmann::ordered_json* LevelData::member(std::string_view key) const {
    // The stored null is a placeholder and not a value; has_member still answers true for it.
    if (list_member_ && key == "objects") return nullptr;
    const auto it = members_->find(key);
    return it == members_->end() ? nullptr : &*it;
}

void LevelData::set_member(const std::string& key, nlohmann::ordered_json value) {
    if (key == "objects" && value.is_array()) {
        // Built in full before the members are touched, so a throw while filling it leaves the old
        // list and its place as they were.
        ObjectList list;
        list.reserve(value.size());
        for (const auto& entry : value) list.push_back(entry);
        (*members_)[key] = nullptr;
        objects_ = std::move(list);
        list_member_ = true;
        return;
    }
    if (key == "objects") {
        list_member_ = false;
        objects_ = ObjectList();
    }
    (*members_)[key] = std::move(value);
}

bool LevelData::erase_member(std::string_view key) {
    const auto it = members_->find(key);
    if (it == members_->end()) return false;
    if (key == "objects") {
        list_member_ = false;
        objects_ = ObjectList();
    }
    members_->erase(it);
    return true;
}

// Not for mere reading: without a list, the call itself adds an empty one, and it replaces an
// "objects" value of another kind.
ObjectList& LevelData::editable_objects() {
    if (!list_member_) {
        // Assigning to a member of another kind, or adding one, throws only
        // for memory, which ends the program anyway.
        (*members_)["objects"] = nullptr;
        objects_ = ObjectList();
        list_member_ = true;
    }
    return objects_;
}

// ---- Typed members ----

std::string level_name_text(const nlohmann::ordered_json* name) noexcept {
    return guarded(
        [&]() -> std::string {
            if (!name) return std::string(UNNAMED_LEVEL_NAME);
            if (name->is_string()) return name->get<std::string>();
            // A hand-edited name of another type shows as its JSON text; bytes
            // that are not UTF-8 become the replacement character rather than throw.
            return name->dump(-1, ' ', false, Json::error_handler_t::replace);
        },
        [] { return std::string(UNNAMED_LEVEL_NAME); });
}

std::string level_name_text(const LevelData& level) noexcept { return level_name_text(level.member("name")); }

void set_level_name(LevelData& level, const std::string& name) noexcept {
    // Out of memory, the document keeps its old name.
    guarded([&] { level.set_member("name", name); }, [] {});
}

// Tells three cases apart: [0, 128, 255] gives present with rgb, [0, 128, 300] or [0, 128] gives
// present without rgb, and a missing key gives neither.
StoredColour stored_level_colour(const LevelData& level, LevelColour which) noexcept {
    const Json* v = settings_member(level, which == LevelColour::Background ? "bg_color" : "ground_color");
    StoredColour stored;
    if (!v) return stored;
    stored.present = true;
    if (!v->is_array() || v->size() != 3) return stored;
    Rgb rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto c = whole_within((*v)[i], 0, 255);
        if (!c) return stored;
        rgb[i] = static_cast<int>(*c);
    }
    stored.rgb = rgb;
    return stored;
}

StoredMusic stored_level_music(const LevelData& level) noexcept {
    const Json* v = settings_member(level, "music");
    StoredMusic stored;
    if (!v) return stored;
    stored.present = true;
    if (v->is_string()) stored.name = v->get<std::string>();
    return stored;
}

// An empty result can mean no music key, a value that is not a string, or a stored empty string;
// stored_level_music tells them apart.
std::string level_music_file(const LevelData& level) noexcept { return stored_level_music(level).name.value_or(""); }

void apply_level_settings(LevelData& level, const LevelSettingsChange& change) noexcept {
    Json settings = Json::object();
    // Starts from a copy so that keys the change does not set survive. Settings that are not an
    // object give way to a new one.
    if (const Json* old = level.member("settings"); old && old->is_object()) settings = *old;
    if (change.bg_color) settings["bg_color"] = *change.bg_color;
    if (change.ground_color) settings["ground_color"] = *change.ground_color;
    if (change.music) settings["music"] = *change.music;
    level.set_member("settings", std::move(settings));
}

void LevelData::take_content(LevelData&& other) {
    LevelFileState file = std::move(file_);
    *this = std::move(other);
    // The assignment brought other's file state along. This level keeps its own, so
    // changed_since_file compares the new content with the fingerprint noted before.
    file_ = std::move(file);
}
