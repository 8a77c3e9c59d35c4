#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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
std::optional<LevelObjectFields> read_level_object(const nlohmann::ordered_json& obj, std::string* why = nullptr) noexcept;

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
    // The same for entry a of this list and entry b of other.
    bool same_entry_as(std::size_t a, const ObjectList& other, std::size_t b) const;

    // Appends {"id", "gx", "gy"} in this order.
    void push_back(std::string_view id, int gx, int gy);
    // Appends any JSON value as an entry.
    void push_back(const nlohmann::ordered_json& entry);
    void erase(std::size_t i);
    // Puts any JSON value in as entry i; those from i on move up one.
    void insert(std::size_t i, const nlohmann::ordered_json& entry);
    // Sets "gx" and "gy" of entry i (an object) where they stand.
    void set_cell(std::size_t i, int gx, int gy);
    // Turns entry i (an object) a quarter clockwise: "rot" becomes ("rot",
    // or 0 when it is no finite number, + 90) modulo 360, a whole number
    // unless it was a finite real; it is added after the other members the
    // first time.
    void rotate_quarter(std::size_t i);
    void reserve(std::size_t n) { records_.reserve(n); }

    // Whole batches at once, for the steps of undo: each pass over the list
    // is made once however many entries a step holds. Places are increasing.
    //
    // Appends entry i of other.
    void push_from(const ObjectList& other, std::size_t i);
    // The entries at places at, in that order, as a list of their own.
    ObjectList pick(const std::vector<std::size_t>& at) const;
    // Removes the entries at places at.
    void erase_at(const std::vector<std::size_t>& at);
    // Puts entry j of entries in so that it stands at at[j] once all are in.
    void insert_at(const std::vector<std::size_t>& at, const ObjectList& entries);
    // Entry at[j] becomes entry j of entries (places in any order).
    void replace_at(const std::vector<std::size_t>& at, const ObjectList& entries);
    // Lets go of the spare room, for a list kept a long time.
    void shrink_to_fit();
    // Bytes held, for the figures of the benchmarks.
    std::size_t memory_bytes() const;

private:
    friend void walk_objects(const ObjectList& list, FormSink& sink);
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
    // Entry i of other as a record of this list; ids maps other's ids to
    // this list's, filled as they are met.
    Record adopt(const ObjectList& other, std::size_t i, std::vector<std::uint32_t>& ids);
    void push_plain(std::uint32_t id, int gx, int gy, std::optional<std::int32_t> rot);
    void push_odd(nlohmann::ordered_json entry);

    std::vector<Record> records_;
    std::vector<std::string> ids_;
    std::unordered_map<std::string, std::uint32_t, IdHash, std::equal_to<>> id_index_;
    std::vector<nlohmann::ordered_json> odd_;
};

