#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "storage/file_stamp.hpp"

class FormSink;
class LevelData;

// Grid cells beyond this many columns or rows from the origin are not read:
// their pixel coordinates would overflow the world's integer rectangles.
constexpr int MAX_GRID_COORD = 1'000'000;

// One entry of a level's object list as every reader takes it (play world,
// `check`, editor).
struct LevelObjectFields {
    const std::string* id;         // nullptr when "id" is missing or not text
    int gx;                        // whole-number JSON integers within +-MAX_GRID_COORD
    int gy;                        // (a boolean or a real such as 3.0 is not)
    std::optional<long long> rot;  // a whole-number "rot", else nullopt
};

// nullopt when obj is not an object or lacks a usable gx/gy; why (if given)
// gets a short human reason such as "gx is not a whole number" or
// "gy is beyond +-1000000 cells", naming every unusable coordinate.
std::optional<LevelObjectFields> read_level_object(const nlohmann::ordered_json& obj, std::string* why = nullptr);

// A level's object list, held compactly: an entry as the editor writes it,
// {"id": text, "gx": n, "gy": n} and perhaps "rot": n after them, is a small
// record, its id kept once for the whole list. Any other entry (members in
// another order, members the program does not know, other types, something
// that is no object) is kept as the JSON value it was read as, so that it is
// written back exactly as before. Entries keep their order.
class ObjectList {
public:
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

    // What read_level_object gives for entry i.
    std::optional<LevelObjectFields> fields(std::size_t i, std::string* why = nullptr) const;
    // The cell of entry i when it has a usable gx and gy.
    std::optional<std::array<int, 2>> cell(std::size_t i) const;
    // Entry i as a JSON value (for messages, checks and tests).
    nlohmann::ordered_json entry(std::size_t i) const;
    // Entry i's own JSON value when it is not an editor-made entry, else nullptr.
    const nlohmann::ordered_json* odd_entry(std::size_t i) const;
    // A placed object's turn in degrees: its "rot" when that is a finite
    // number, else 0.
    double turn_degrees(std::size_t i) const;
    // Whether entries a and b hold the same members and values, whatever the
    // order of their members.
    bool same_entry(std::size_t a, std::size_t b) const;

    // Appends {"id", "gx", "gy"} in this order.
    void push_back(std::string_view id, int gx, int gy);
    // Appends any JSON value as an entry.
    void push_back(const nlohmann::ordered_json& entry);
    void erase(std::size_t i);
    // Sets "gx" and "gy" of entry i (an object) where they stand.
    void set_cell(std::size_t i, int gx, int gy);
    // Turns entry i (an object) a quarter clockwise: "rot" becomes ("rot",
    // or 0 when it is no finite number, + 90) modulo 360, a whole number
    // unless it was a finite real; it is added after the other members the
    // first time.
    void rotate_quarter(std::size_t i);
    void reserve(std::size_t n) { records_.reserve(n); }
    // Bytes held, for the figures of the benchmarks.
    std::size_t memory_bytes() const;

private:
    friend void walk_level(const LevelData& level, FormSink& sink);
    friend class LevelTextReader;

    enum class Form : std::uint8_t { Plain, Turned, Odd };
    struct Record {
        std::int32_t gx;
        std::int32_t gy;
        std::uint32_t ref;  // Plain, Turned: index in ids_; Odd: index in odd_
        std::int32_t rot;   // Turned only
        Form form;
    };
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    std::uint32_t intern(std::string_view id);
    void push_plain(std::uint32_t id, int gx, int gy, std::optional<std::int32_t> rot);
    void push_odd(nlohmann::ordered_json entry);

    std::vector<Record> records_;
    std::vector<std::string> ids_;
    std::unordered_map<std::string, std::uint32_t, IdHash, std::equal_to<>> id_index_;
    std::vector<nlohmann::ordered_json> odd_;
};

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
    // For the readers and writers of level files (level_file.hpp): the
    // document as it stands was just read from or written to path, with
    // what was found there and the file's stamp then.
    void note_file(const std::filesystem::path& path, LevelFileState::State state, std::optional<FileStamp> stamp);
    // The document as it stands counts as unchanged since its file, though
    // it was not written: an editor opened on a document whose write failed
    // works from it as it is, and writes it at the close only once it
    // changes again.
    void treat_as_unchanged();

private:
    friend class LevelTextReader;

    std::unique_ptr<nlohmann::ordered_json> members_;  // always an object
    bool list_member_ = false;
    ObjectList objects_;
    LevelFileState file_;
};

// The object list when "objects" is an array, else nullptr.
inline const ObjectList* level_objects(const LevelData& level) { return level.objects(); }
inline ObjectList& editable_objects(LevelData& level) { return level.editable_objects(); }

// The level's name as text: a string as it stands; a missing name "Unnamed";
// any other JSON value as its compact JSON text.
std::string level_name_text(const LevelData& level);
std::string level_name_text(const nlohmann::ordered_json* name);

// Stores name as the document's "name" (in place, or appended). Never throws.
void set_level_name(LevelData& level, const std::string& name);

// The two colours the level settings screen chooses, as "settings" holds them.
enum class LevelColour { Background, Ground };
using Rgb = std::array<int, 3>;
struct StoredColour {
    bool present = false;      // "settings" is an object that holds the member
    std::optional<Rgb> rgb;    // three whole numbers from 0 to 255
};
StoredColour stored_level_colour(const LevelData& level, LevelColour which);

// The level's music as "settings" holds it: present and text, present and
// something else (a hand-edited file), or absent.
struct StoredMusic {
    bool present = false;
    std::optional<std::string> name;
};
StoredMusic stored_level_music(const LevelData& level);

// The music file name to play: empty when the level names none, or when
// "settings" or "music" has another type than a hand-edited file should.
std::string level_music_file(const LevelData& level);

// What the level settings screen writes: each member given is set inside
// "settings" (in place, or appended), "settings" made an object first when
// it is not one.
struct LevelSettingsChange {
    std::optional<Rgb> bg_color;
    std::optional<Rgb> ground_color;
    std::optional<std::string> music;
};
void apply_level_settings(LevelData& level, const LevelSettingsChange& change);
