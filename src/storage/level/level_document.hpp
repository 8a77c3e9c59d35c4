#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "media/color.hpp"
#include "storage/files/file_stamp.hpp"
#include "storage/level/object_list.hpp"

// What a document knows of its file as it last read or wrote it: a save
// over that file keeps its unreadable bytes aside without reading it again,
// the screens ask whether the document changed since, and whether the file
// was changed outside meanwhile.
struct LevelFileState {
    enum class State { None, Missing, Readable, Unreadable };
    std::filesystem::path path;
    State state = State::None;
    // file_text_fingerprint of the document then.
    std::uint64_t fingerprint = 0;
    // The file's stamp then: for a read, taken before it, so that a change
    // during the read shows as one made later.
    std::optional<FileStamp> stamp;
    // Why a read found no level there, in words for a message: "cannot be
    // read: REASON" (REASON as why_unreadable gives it) or "is not a level
    // file (it holds no JSON object)". Empty when the file read as a level.
    std::string problem;
};

// A level document: the JSON object of a level file, members in the order
// they were read or added, unknown members kept at every depth. The object
// list, when "objects" is an array, is an ObjectList; every other member is
// the JSON value it was read as.
class LevelData {
public:
    // An object without members.
    LevelData();
    LevelData(const LevelData& other);
    // A moved-from document is an object without members.
    LevelData(LevelData&& other);
    LevelData& operator=(const LevelData& other);
    LevelData& operator=(LevelData&& other) noexcept;
    ~LevelData();

    // The document of a JSON value; a value that is no object gives an
    // object without members, as editing such a document always did.
    static LevelData from_json(const nlohmann::ordered_json& value);
    // The whole document as one JSON value (for checks and tests).
    nlohmann::ordered_json to_json() const;

    // Top-level members other than the object list.
    bool has_member(std::string_view key) const;
    // nullptr when the member is missing or is the object list.
    const nlohmann::ordered_json* member(std::string_view key) const;
    // Sets a member in place, or appends it. Setting "objects" replaces the
    // object list.
    void set_member(const std::string& key, nlohmann::ordered_json value);
    // Removes a member; false when there was none.
    bool erase_member(std::string_view key);

    // The object list when "objects" is an array, else nullptr.
    const ObjectList* objects() const { return list_member_ ? &objects_ : nullptr; }
    // The object list ready to be edited in place: a missing or non-array
    // "objects" becomes [] (appended when missing).
    ObjectList& editable_objects();

    // The members in order, with the object list as a null placeholder under
    // "objects" when objects() is set.
    const nlohmann::ordered_json& members() const { return *members_; }

    // A copy of the document carries its file state.
    const LevelFileState& file_state() const { return file_; }
    // Whether the document would write other text than it held when it last
    // read or wrote its file.
    bool changed_since_file() const;
    // For the readers and writers of level files (level_load_save.hpp): the
    // document as it stands was just read from or written to path, with
    // what was found there and the file's stamp then.
    void note_file(const std::filesystem::path& path, LevelFileState::State state, std::optional<FileStamp> stamp,
                   std::string problem = {});
    // The document as it stands counts as unchanged since its file, though
    // it was not written: an editor opened on a document whose write failed
    // works from it as it is, and writes it at the close only once it
    // changes again.
    void treat_as_unchanged();
    // Takes other's members and objects and keeps what this document knows
    // of its file: the document counts as changed since the file, and the
    // next save writes the new content over it (an earlier version put back,
    // a step undone).
    void take_content(LevelData&& other);

private:
    friend class LevelTextReader;

    std::unique_ptr<nlohmann::ordered_json> members_;  // always an object
    bool list_member_ = false;
    ObjectList objects_;
    LevelFileState file_;
};

// What a level without a name is called: the name a new level's file
// writes, and what the screens show for a missing or empty name.
inline constexpr std::string_view UNNAMED_LEVEL_NAME = "Unnamed";

// The level's name as text: a string as it stands; a missing name
// UNNAMED_LEVEL_NAME; any other JSON value as its compact JSON text.
std::string level_name_text(const LevelData& level) noexcept;
std::string level_name_text(const nlohmann::ordered_json* name) noexcept;

// Stores name as the document's "name" (in place, or appended).
void set_level_name(LevelData& level, const std::string& name) noexcept;

// The two colours the level settings screen chooses, as "settings" holds them.
enum class LevelColour { Background, Ground };
using Rgb = std::array<int, 3>;
// The colour as "settings" stores it.
constexpr Rgb rgb_of(Color c) { return Rgb{c.r, c.g, c.b}; }
struct StoredColour {
    bool present = false;      // "settings" is an object that holds the member
    std::optional<Rgb> rgb;    // three whole numbers from 0 to 255
};
StoredColour stored_level_colour(const LevelData& level, LevelColour which) noexcept;

// The level's music as "settings" holds it: present and text, present and
// something else (a hand-edited file), or absent.
struct StoredMusic {
    bool present = false;
    std::optional<std::string> name;
};
StoredMusic stored_level_music(const LevelData& level) noexcept;

// The music file name to play: empty when the level names none, or when
// "settings" or "music" has another type than a hand-edited file should.
std::string level_music_file(const LevelData& level) noexcept;

// What the level settings screen writes: each member given is set inside
// "settings" (in place, or appended), "settings" made an object first when
// it is not one.
struct LevelSettingsChange {
    std::optional<Rgb> bg_color;
    std::optional<Rgb> ground_color;
    std::optional<std::string> music;
};
void apply_level_settings(LevelData& level, const LevelSettingsChange& change) noexcept;
