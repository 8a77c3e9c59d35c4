/*
 * Reads a level's object entries and holds them either as small fixed records or as the JSON they
 * came in. push_back sorts an entry into one of three forms; the methods that read or change it
 * look at that form first, and odd entries go through their JSON value. A record's ref is an index
 * into ids_ or odd_, so slots there keep their place while the list lives, and records_ alone
 * carries the order and length. Records taken from another list pass through adopt, which swaps
 * that list's refs for this one's.
 */
#include "storage/level/object_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "storage/guarded.hpp"
#include "storage/json/json_whole.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Why a grid coordinate cannot be used, or nullptr when it can; the value
// is stored in out.
const char* read_grid_coord(const Json& obj, const char* key, int& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return "is missing";
    // A boolean or a real is not a grid coordinate, even 3.0: the editor
    // only ever writes whole numbers.
    if (it->is_number_unsigned()) {
        // Handled before the signed branch, because the library counts an unsigned number as an
        // integer too: 18446744073709551615 read as signed would turn into -1 and pass the range
        // check.
        const auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(MAX_GRID_COORD)) return "is beyond +-1000000 cells";
        out = static_cast<int>(u);
        return nullptr;
    }
    if (it->is_number_integer()) {
        const auto i = it->get<std::int64_t>();
        if (i < -MAX_GRID_COORD || i > MAX_GRID_COORD) return "is beyond +-1000000 cells";
        out = static_cast<int>(i);
        return nullptr;
    }
    // A number too large for the reader's integers (1e20, twenty nines) is
    // out of range before it is anything else.
    if (it->is_number_float() && std::fabs(it->get<double>()) > MAX_GRID_COORD) return "is beyond +-1000000 cells";
    return "is not a whole number";
}

std::optional<long long> read_rotation(const Json& obj) {
    const auto it = obj.find("rot");
    if (it == obj.end()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        // A value past the signed range has no long long to stand for it, so it counts as no
        // rotation instead of wrapping to a negative one.
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

// Compares by key at every depth, since == on ordered_json also compares the order of members.
// Equal sizes plus every member of a found in b is enough for objects; arrays must match place by
// place. Leaves use ==, under which 3 and 3.0 are equal.
bool same_fields(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !same_fields(*it, *other)) return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same_fields(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

std::optional<LevelObjectFields> read_level_object(const nlohmann::ordered_json& obj, std::string* why) noexcept {
    return guarded(
        [&]() -> std::optional<LevelObjectFields> {
            if (!obj.is_object()) {
                if (why) *why = "not an object";
                return std::nullopt;
            }
            LevelObjectFields fields{nullptr, 0, 0, std::nullopt};
            // Both coordinates are read before either is judged, so that why can name both, as in
            // "gx is missing; gy is not a whole number". On success why is left untouched.
            const char* gx_problem = read_grid_coord(obj, "gx", fields.gx);
            const char* gy_problem = read_grid_coord(obj, "gy", fields.gy);
            if (gx_problem || gy_problem) {
                if (why) {
                    why->clear();
                    if (gx_problem) *why += std::string("gx ") + gx_problem;
                    if (gx_problem && gy_problem) *why += "; ";
                    if (gy_problem) *why += std::string("gy ") + gy_problem;
                }
                return std::nullopt;
            }
            if (const auto id = obj.find("id"); id != obj.end() && id->is_string()) {
                // Points into obj itself, so the result is good only while obj lives and its "id"
                // is unchanged.
                fields.id = &id->get_ref<const std::string&>();
            }
            fields.rot = read_rotation(obj);
            return fields;
        },
        std::nullopt);
}

// ---- ObjectList ----

std::uint32_t ObjectList::intern(std::string_view id) {
    // An id keeps its index for the life of the list, even after the last entry using it is
    // erased, so the refs in records stay right. The first id gets 0, the next new one 1. The map
    // holds its own copy of the text, so growth of ids_ does not disturb it.
    if (auto it = id_index_.find(id); it != id_index_.end()) return it->second;
    const auto index = static_cast<std::uint32_t>(ids_.size());
    ids_.emplace_back(id);
    id_index_.emplace(ids_.back(), index);
    return index;
}

void ObjectList::push_plain(std::uint32_t id, int gx, int gy, std::optional<std::int32_t> rot) {
    records_.push_back(Record{gx, gy, id, rot.value_or(0), rot ? Form::Turned : Form::Plain});
}

void ObjectList::push_odd(nlohmann::ordered_json entry) {
    // The ref is the size of odd_ before the push, which is the slot the entry is about to take.
    records_.push_back(Record{0, 0, static_cast<std::uint32_t>(odd_.size()), 0, Form::Odd});
    odd_.push_back(std::move(entry));
}

void ObjectList::push_back(std::string_view id, int gx, int gy) {
    // fields and cell hand out a record's numbers with no further range check. A cell such as
    // 2000000 would fit the record but must be refused on reading, so it is kept as JSON, where
    // read_level_object refuses it.
    if (std::abs(gx) > MAX_GRID_COORD || std::abs(gy) > MAX_GRID_COORD) {
        push_back(Json{{"id", id}, {"gx", gx}, {"gy", gy}});
        return;
    }
    push_plain(intern(id), gx, gy, std::nullopt);
}

void ObjectList::push_back(const nlohmann::ordered_json& entry) {
    // Exactly the members the editor writes, in its order, with values it
    // can hold: anything else keeps its own JSON.
    const bool plain_shape = entry.is_object() && (entry.size() == 3 || entry.size() == 4);
    if (plain_shape) {
        // The map's own [] looks a key up: its members are reached by position.
        const auto m = entry.get_ref<const Json::object_t&>().begin();
        const std::size_t n = entry.size();
        // The order counts as well as the names: entry rebuilds a record as id, gx, gy, rot, so
        // {"gx": 1, "id": "a", "gy": 2} held as a record would be written back in another order.
        const bool keys = m[0].first == "id" && m[1].first == "gx" && m[2].first == "gy" &&
                          (n == 3 || m[3].first == "rot");
        if (keys && m[0].second.is_string()) {
            const auto gx = whole_within(m[1].second, -MAX_GRID_COORD, MAX_GRID_COORD);
            const auto gy = whole_within(m[2].second, -MAX_GRID_COORD, MAX_GRID_COORD);
            std::optional<long long> rot;
            if (n == 4) {
                // The record's rot has 32 bits. A "rot" of 5000000000 does not fit, so that entry
                // keeps its JSON and its exact number.
                rot = whole_within(m[3].second, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
            }
            // With four members a usable rot is required: dropping a "rot" of 1.5 here would lose
            // it at the next write.
            if (gx && gy && (n == 3 || rot)) {
                std::optional<std::int32_t> turn;
                if (rot) turn = static_cast<std::int32_t>(*rot);
                push_plain(intern(m[0].second.get_ref<const std::string&>()), static_cast<int>(*gx),
                           static_cast<int>(*gy), turn);
                return;
            }
        }
    }
    push_odd(entry);
}

// The id in the result points into ids_ or odd_, so it must not be kept across a change to the
// list: adding an entry may move either vector's contents.
std::optional<LevelObjectFields> ObjectList::fields(std::size_t i, std::string* why) const {
    const Record& r = records_[i];
    switch (r.form) {
    case Form::Plain: return LevelObjectFields{&ids_[r.ref], r.gx, r.gy, std::nullopt};
    case Form::Turned: return LevelObjectFields{&ids_[r.ref], r.gx, r.gy, r.rot};
    case Form::Odd: break;
    }
    return read_level_object(odd_[r.ref], why);
}

std::optional<std::array<int, 2>> ObjectList::cell(std::size_t i) const {
    const Record& r = records_[i];
    if (r.form != Form::Odd) return std::array<int, 2>{r.gx, r.gy};
    const auto f = read_level_object(odd_[r.ref]);
    if (!f) return std::nullopt;
    return std::array<int, 2>{f->gx, f->gy};
}

// Gives the member order push_back recognises, so an entry rebuilt from a record and pushed again
// becomes the same kind of record.
nlohmann::ordered_json ObjectList::entry(std::size_t i) const {
    const Record& r = records_[i];
    if (r.form == Form::Odd) return odd_[r.ref];
    Json obj = Json::object();
    obj["id"] = ids_[r.ref];
    obj["gx"] = r.gx;
    obj["gy"] = r.gy;
    // Decided by the form, not by the value: a turned entry with rot 0 still writes "rot": 0, and
    // a plain one writes none.
    if (r.form == Form::Turned) obj["rot"] = r.rot;
    return obj;
}

const nlohmann::ordered_json* ObjectList::odd_entry(std::size_t i) const {
    const Record& r = records_[i];
    return r.form == Form::Odd ? &odd_[r.ref] : nullptr;
}

// Accepts more than fields does: a "rot" of 22.5 gives 22.5 here, while fields reports no rotation
// for it. It also works for an odd entry without a usable cell.
double ObjectList::turn_degrees(std::size_t i) const {
    const Record& r = records_[i];
    switch (r.form) {
    case Form::Plain: return 0.0;
    case Form::Turned: return r.rot;
    case Form::Odd: break;
    }
    const Json& obj = odd_[r.ref];
    if (!obj.is_object()) return 0.0;
    const auto it = obj.find("rot");
    if (it == obj.end() || !it->is_number()) return 0.0;
    // An angle that is no finite number (a hand-written 1e400 reads as
    // infinity) is drawn upright and left in the document as it is.
    const double degrees = it->get<double>();
    return std::isfinite(degrees) ? degrees : 0.0;
}

bool ObjectList::same_entry(std::size_t a, std::size_t b) const {
    const Record& x = records_[a];
    const Record& y = records_[b];
    if (x.form != Form::Odd && y.form != Form::Odd) {
        // One index per distinct id, so equal ids have equal indexes.
        return x.form == y.form && x.ref == y.ref && x.gx == y.gx && x.gy == y.gy &&
               (x.form == Form::Plain || x.rot == y.rot);
    }
    // A record can equal an odd entry that merely has its members in another order, so as soon as
    // one side is odd both are compared as JSON.
    return same_fields(entry(a), entry(b));
}

bool ObjectList::same_entry_as(std::size_t a, const ObjectList& other, std::size_t b) const {
    const Record& x = records_[a];
    const Record& y = other.records_[b];
    if (x.form != Form::Odd && y.form != Form::Odd) {
        // Indexes belong to one list: "a" may be 0 here and 3 in other, so the texts are compared.
        return x.form == y.form && ids_[x.ref] == other.ids_[y.ref] && x.gx == y.gx && x.gy == y.gy &&
               (x.form == Form::Plain || x.rot == y.rot);
    }
    return same_fields(entry(a), other.entry(b));
}

void ObjectList::erase(std::size_t i) {
    // An odd entry's value is let go; its slot stays, since the others'
    // records point past it.
    if (records_[i].form == Form::Odd) odd_[records_[i].ref] = Json();
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Appends first, so that the choice of form stays in push_back, then rotates the new record into
// place: x put at 1 in [a, b, c] goes through [a, b, c, x] to [a, x, b, c]. i may equal the old
// size, which leaves it at the end.
void ObjectList::insert(std::size_t i, const Json& entry) {
    push_back(entry);
    std::rotate(records_.begin() + static_cast<std::ptrdiff_t>(i), records_.end() - 1, records_.end());
}

// The cell must lie within +-MAX_GRID_COORD, since a record's numbers are later handed out as they
// stand. In an odd object a missing "gx" or "gy" is added at the end; an entry that is no object
// is left alone.
void ObjectList::set_cell(std::size_t i, int gx, int gy) {
    Record& r = records_[i];
    if (r.form != Form::Odd) {
        r.gx = gx;
        r.gy = gy;
        return;
    }
    Json& obj = odd_[r.ref];
    if (!obj.is_object()) return;
    obj["gx"] = gx;
    obj["gy"] = gy;
}

void ObjectList::rotate_quarter(std::size_t i) {
    Record& r = records_[i];
    if (r.form != Form::Odd) {
        // The remainder is never negative, as for a positive divisor it must be.
        long long turn = r.form == Form::Turned ? (static_cast<long long>(r.rot) % 360 + 90) % 360 : 90;
        if (turn < 0) turn += 360;
        r.rot = static_cast<std::int32_t>(turn);
        // Set even when the turn comes back to 0: four quarter turns of a plain entry leave "rot":
        // 0, which same_entry tells apart from the plain entry it began as.
        r.form = Form::Turned;
        return;
    }
    Json& obj = odd_[r.ref];
    if (!obj.is_object()) return;
    const auto it = obj.find("rot");
    // An angle that is no finite number is drawn upright, so it turns from 0.
    if (it != obj.end() && it->is_number_float() && std::isfinite(it->get<double>())) {
        // A real stays a real: 350.5 becomes 440.5 and then 80.5. fmod keeps the sign of its first
        // argument, so -200.5 gives -110.5 and is lifted to 249.5.
        double turn = std::fmod(it->get<double>() + 90.0, 360.0);
        if (turn < 0) turn += 360.0;
        *it = turn;
        return;
    }
    long long base = 0;
    if (it != obj.end() && it->is_number_unsigned()) {
        // Reduced while still unsigned, so that a value above the signed range converts without
        // changing sign.
        base = static_cast<long long>(it->get<std::uint64_t>() % 360);
    } else if (it != obj.end() && it->is_number_integer()) {
        base = it->get<std::int64_t>() % 360;
    }
    // Any other "rot" (text, null) counts as none.
    long long turn = (base + 90) % 360;
    if (turn < 0) turn += 360;
    // The entry stays odd even if its members now have the plain shape; the comparisons still
    // match it, as they go through JSON for it.
    obj["rot"] = turn;
}

ObjectList::Record ObjectList::adopt(const ObjectList& other, std::size_t i, std::vector<std::uint32_t>& ids) {
    Record r = other.records_[i];
    if (r.form == Form::Odd) {
        // r.ref is overwritten here, so the value to copy is looked up through other's own record
        // on the next line.
        r.ref = static_cast<std::uint32_t>(odd_.size());
        odd_.push_back(other.odd_[other.records_[i].ref]);
        return r;
    }
    constexpr std::uint32_t UNSEEN = std::numeric_limits<std::uint32_t>::max();
    // ids is shared by a whole batch: each distinct id of other is looked up by text once, and
    // later entries with it take the index straight from the table.
    if (ids.size() < other.ids_.size()) ids.resize(other.ids_.size(), UNSEEN);
    if (ids[r.ref] == UNSEEN) ids[r.ref] = intern(other.ids_[r.ref]);
    r.ref = ids[r.ref];
    return r;
}

void ObjectList::push_from(const ObjectList& other, std::size_t i) {
    // A new table for each call, sized to all of other's ids; for many entries pick or insert_at
    // shares one table.
    std::vector<std::uint32_t> ids;
    records_.push_back(adopt(other, i, ids));
}

ObjectList ObjectList::pick(const std::vector<std::size_t>& at) const {
    ObjectList out;
    out.records_.reserve(at.size());
    std::vector<std::uint32_t> ids;
    // The new list starts empty and interns as it goes, so it holds just the ids its entries use,
    // numbered in the order they are met.
    for (std::size_t i : at) out.records_.push_back(out.adopt(*this, i, ids));
    return out;
}

// Closes the gaps in one pass, to trailing from. With places 1 and 3 in [a, b, c, d, e], c moves
// to 1 and e to 2, and the size becomes 3. The places must rise strictly: a repeated one would
// hold next back and the later ones would stay in.
void ObjectList::erase_at(const std::vector<std::size_t>& at) {
    if (at.empty()) return;
    std::size_t to = at.front(), next = 0;
    for (std::size_t from = at.front(); from < records_.size(); ++from) {
        if (next < at.size() && at[next] == from) {
            if (records_[from].form == Form::Odd) odd_[records_[from].ref] = Json();
            ++next;
            continue;
        }
        records_[to++] = records_[from];
    }
    records_.resize(to);
}

// Places are those of the finished list and must rise strictly. Putting x, y at 1 and 3 into [a,
// b, c] fills from the back: c to 4, y to 3, b to 2, x to 1, giving [a, x, b, y, c]. Going
// backwards keeps a record from being overwritten before it has moved.
void ObjectList::insert_at(const std::vector<std::size_t>& at, const ObjectList& entries) {
    if (at.empty()) return;
    std::vector<std::uint32_t> ids;
    std::vector<Record> added;
    added.reserve(at.size());
    for (std::size_t j = 0; j < at.size(); ++j) added.push_back(adopt(entries, j, ids));
    // From the back: each record moves up by the number of entries put in before it.
    const std::size_t old_size = records_.size();
    records_.resize(old_size + at.size());
    std::size_t from = old_size, j = at.size();
    for (std::size_t to = records_.size(); to-- > at.front();) {
        if (j > 0 && at[j - 1] == to) {
            records_[to] = added[--j];
        } else {
            records_[to] = records_[--from];
        }
    }
}

void ObjectList::replace_at(const std::vector<std::size_t>& at, const ObjectList& entries) {
    std::vector<std::uint32_t> ids;
    for (std::size_t j = 0; j < at.size(); ++j) {
        Record& r = records_[at[j]];
        if (r.form == Form::Odd) odd_[r.ref] = Json();
        // r stays a good reference through this call, as adopt adds to ids_ and odd_ but not to
        // records_. An odd replacement takes a new slot; the emptied one is not reused.
        r = adopt(entries, j, ids);
    }
}

// Gives back spare capacity only: emptied odd_ slots and ids no longer used stay, because removing
// them would shift the indexes held in records.
void ObjectList::shrink_to_fit() {
    records_.shrink_to_fit();
    odd_.shrink_to_fit();
}

// An estimate: odd entries count by their slot, without the members or text they hold.
std::size_t ObjectList::memory_bytes() const {
    std::size_t bytes = records_.capacity() * sizeof(Record) + odd_.capacity() * sizeof(Json);
    for (const std::string& id : ids_) bytes += sizeof(std::string) + id.capacity() + 32;
    return bytes;
}

