#include "storage/level_text.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "storage/fnv_hash.hpp"
#include "storage/json_sax.hpp"
#include "storage/json_text.hpp"
#include "storage/read_limits.hpp"

using json_sax::Json;
using json_sax::JsonBuilder;
using json_sax::MAX_ITEMS;
using json_sax::MAX_NESTING;

// Reads a level file's text from the parser's events. Every member but the
// object list is built as a JSON value, as parse_json_text builds it. The
// object list is read entry by entry: an entry that goes {"id": text,
// "gx": n, "gy": n} with perhaps "rot": n after them, within what a record
// holds, becomes a record without ever being a JSON value; any other entry
// is built as a JSON value from the point where it departs from that shape.
//
// The library's own parse reads every number and string into a buffer of
// its own and checks the text's grammar and encoding; this reader only
// decides where each value goes, so nlohmann's SAX interface carries it and
// no reader of JSON text is written here.
class LevelTextReader final : public json_sax::Events {
public:
    bool null() override { return scalar([&](auto& b) { return b.null(); }); }
    bool boolean(bool v) override { return scalar([&](auto& b) { return b.boolean(v); }); }
    bool number_integer(Json::number_integer_t v) override {
        if (in_candidate_ && take_whole(v)) return count();
        return scalar([&](auto& b) { return b.number_integer(v); });
    }
    bool number_unsigned(Json::number_unsigned_t v) override {
        if (in_candidate_ && v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) &&
            take_whole(static_cast<long long>(v)))
            return count();
        return scalar([&](auto& b) { return b.number_unsigned(v); });
    }
    bool number_float(Json::number_float_t v, const Json::string_t& text) override {
        return scalar([&](auto& b) { return b.number_float(v, text); });
    }
    bool string(Json::string_t& v) override {
        if (in_candidate_ && candidate_.step == Step::IdValue) {
            candidate_.id = std::move(v);
            candidate_.step = Step::GxKey;
            return count();
        }
        return scalar([&](auto& b) { return b.string(v); });
    }
    bool binary(Json::binary_t&) override { return false; }
    bool key(Json::string_t& k) override {
        if (entry_) return entry_->key(k);
        if (in_candidate_ && take_key(k)) return count();
        if (in_candidate_) demote();
        if (entry_) return entry_->key(k);
        return doc_.key(k);
    }
    bool start_object(std::size_t n) override {
        if (entry_) return entry_->start_object(n);
        if (in_candidate_) {
            demote();
            return entry_->start_object(n);
        }
        if (in_list_) {
            // An entry, three containers deep: the top object, the list, it.
            if (!count() || 2 >= MAX_NESTING) return false;
            in_candidate_ = true;
            candidate_ = Candidate{};
            return true;
        }
        note_top_value();
        return doc_.start_object(n);
    }
    bool end_object() override {
        if (entry_) return finish_entry([&] { return entry_->end_object(); });
        if (in_candidate_) {
            if (candidate_.step == Step::RotKey || candidate_.step == Step::End) {
                in_candidate_ = false;
                std::optional<std::int32_t> rot;
                if (candidate_.step == Step::End) rot = static_cast<std::int32_t>(candidate_.rot);
                list_.push_plain(list_.intern(candidate_.id), candidate_.gx, candidate_.gy, rot);
                return true;
            }
            demote();
            return finish_entry([&] { return entry_->end_object(); });
        }
        return doc_.end_object();
    }
    bool start_array(std::size_t n) override {
        if (entry_) return entry_->start_array(n);
        if (in_candidate_) demote();
        if (entry_) return entry_->start_array(n);
        if (in_list_) {
            entry_.emplace(2, &items_);
            return entry_->start_array(n);
        }
        if (doc_.depth() == 1 && doc_.pending_key() == "objects") {
            // The object list, two containers deep.
            if (!count() || 1 >= MAX_NESTING) return false;
            in_list_ = true;
            list_ = ObjectList();
            return true;
        }
        note_top_value();
        return doc_.start_array(n);
    }
    bool end_array() override {
        if (entry_) return finish_entry([&] { return entry_->end_array(); });
        if (in_list_) {
            in_list_ = false;
            // The list's place among the members, as a placeholder; a later
            // "objects" takes it over, as a repeated key does.
            if (!doc_.insert_counted(Json(nullptr))) return false;
            objects_ = std::move(list_);
            list_member_ = true;
            return true;
        }
        return doc_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    std::optional<LevelData> take() {
        std::optional<Json> members = doc_.take();
        if (!members || !members->is_object()) return std::nullopt;
        LevelData level;
        *level.members_ = std::move(*members);
        if (list_member_) {
            level.objects_ = std::move(objects_);
            level.list_member_ = true;
        }
        return level;
    }

private:
    // Where an entry stands in the shape the editor writes: each step
    // waits for one member name or one value.
    enum class Step { IdKey, IdValue, GxKey, GxValue, GyKey, GyValue, RotKey, RotValue, End };
    struct Candidate {
        Step step = Step::IdKey;
        std::string id;
        int gx = 0;
        int gy = 0;
        long long rot = 0;
    };

    bool count() { return ++items_ <= MAX_ITEMS; }

    bool take_key(const std::string& k) {
        Candidate& c = candidate_;
        const auto next = [&](const char* name, Step then) {
            if (k != name) return false;
            c.step = then;
            return true;
        };
        switch (c.step) {
        case Step::IdKey: return next("id", Step::IdValue);
        case Step::GxKey: return next("gx", Step::GxValue);
        case Step::GyKey: return next("gy", Step::GyValue);
        case Step::RotKey: return next("rot", Step::RotValue);
        default: return false;
        }
    }

    // Takes a whole number where the shape wants one and a record can hold it.
    bool take_whole(long long v) {
        Candidate& c = candidate_;
        const bool on_grid = v >= -MAX_GRID_COORD && v <= MAX_GRID_COORD;
        if (c.step == Step::GxValue && on_grid) {
            c.gx = static_cast<int>(v);
            c.step = Step::GyKey;
        } else if (c.step == Step::GyValue && on_grid) {
            c.gy = static_cast<int>(v);
            c.step = Step::RotKey;
        } else if (c.step == Step::RotValue && v >= std::numeric_limits<std::int32_t>::min() &&
                   v <= std::numeric_limits<std::int32_t>::max()) {
            c.rot = v;
            c.step = Step::End;
        } else {
            return false;
        }
        return true;
    }

    // The entry departs from the editor's shape: what it held so far
    // becomes the start of a JSON value, built on from here.
    void demote() {
        const Candidate& c = candidate_;
        Json members = Json::object();
        const auto past = [&](Step s) { return static_cast<int>(c.step) > static_cast<int>(s); };
        if (past(Step::IdValue)) members["id"] = c.id;
        if (past(Step::GxValue)) members["gx"] = c.gx;
        if (past(Step::GyValue)) members["gy"] = c.gy;
        if (past(Step::RotValue)) members["rot"] = c.rot;
        static const std::string KEYS[] = {"id", "gx", "gy", "rot"};
        const std::string* waiting = nullptr;
        switch (c.step) {
        case Step::IdValue: waiting = &KEYS[0]; break;
        case Step::GxValue: waiting = &KEYS[1]; break;
        case Step::GyValue: waiting = &KEYS[2]; break;
        case Step::RotValue: waiting = &KEYS[3]; break;
        default: break;
        }
        in_candidate_ = false;
        entry_.emplace(2, &items_);
        entry_->resume_object(std::move(members), waiting);
    }

    // A value event: into the entry being built, the list, or the members.
    template <class Event>
    bool scalar(Event event) {
        if (entry_) return finish_entry([&] { return event(*entry_); });
        if (in_candidate_) {
            demote();
            return finish_entry([&] { return event(*entry_); });
        }
        if (in_list_) {
            JsonBuilder single(2, &items_);
            if (!event(single)) return false;
            list_.push_odd(*single.take());
            return true;
        }
        note_top_value();
        return event(doc_);
    }

    // Runs an event on the entry being built; once the entry is whole it
    // joins the list.
    template <class Event>
    bool finish_entry(Event event) {
        if (!event()) return false;
        if (entry_->done()) {
            // A repeated key can give the editor's shape after all.
            list_.push_back(*entry_->take());
            entry_.reset();
        }
        return true;
    }

    // A value for the member "objects" other than a list replaces the list
    // read before it.
    void note_top_value() {
        if (doc_.depth() == 1 && doc_.pending_key() == "objects") {
            list_member_ = false;
            objects_ = ObjectList();
        }
    }

    std::size_t items_ = 0;
    JsonBuilder doc_{0, &items_};
    bool in_list_ = false;
    bool in_candidate_ = false;
    Candidate candidate_;
    std::optional<JsonBuilder> entry_;
    ObjectList list_;
    ObjectList objects_;
    bool list_member_ = false;
};

// Writes a document as to_file_text writes its JSON value, with the object
// list's records laid out directly.
class LevelTextWriter {
public:
    explicit LevelTextWriter(const LevelData& level) : level_(level) {}

    std::optional<std::string> text() {
        std::size_t items = 0;
        if (!count(items)) return std::nullopt;
        std::string out = unlimited_text();
        if (out.size() > MAX_FILE_BYTES) return std::nullopt;
        return out;
    }

    std::string unlimited_text() {
        std::string out;
        out.reserve(estimate());
        const Json& members = level_.members();
        if (members.empty()) {
            out += "{}";
        } else {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : members.items()) {
                if (!first) out += ',';
                first = false;
                out += "\n  ";
                append_file_string(out, key);
                out += ": ";
                if (key == "objects" && level_.objects()) {
                    append_list(out, *level_.objects());
                } else {
                    append_file_text(out, value, 1);
                }
            }
            out += "\n}";
        }
        return out;
    }

    // FNV-1a over the text's parts: the members as file_text_fingerprint
    // takes JSON values, each record by its fields.
    std::uint64_t fingerprint() const {
        FnvHash h;
        for (const auto& [key, value] : level_.members().items()) {
            h.text(key);
            if (key == "objects" && level_.objects()) {
                add_list(h, *level_.objects());
            } else {
                h.tag('v', file_text_fingerprint(value));
            }
        }
        return h.value();
    }

private:
    // The values and keys the reader will count, within its limits.
    bool count(std::size_t& items) const {
        const Json& members = level_.members();
        ++items;  // the top object
        for (const auto& [key, value] : members.items()) {
            if (++items > MAX_ITEMS) return false;
            if (key == "objects" && level_.objects()) {
                if (!count_list(*level_.objects(), items)) return false;
            } else if (!json_sax::count_within_limits(value, 1, items)) {
                return false;
            }
        }
        return items <= MAX_ITEMS;
    }

    static bool count_list(const ObjectList& list, std::size_t& items) {
        ++items;  // the array
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& r = list.records_[i];
            switch (r.form) {
            case ObjectList::Form::Plain: items += 7; break;   // the object, three keys, three values
            case ObjectList::Form::Turned: items += 9; break;  // and "rot" with its value
            case ObjectList::Form::Odd:
                if (!json_sax::count_within_limits(list.odd_[r.ref], 2, items)) return false;
                break;
            }
            if (items > MAX_ITEMS) return false;
        }
        return true;
    }

    std::size_t estimate() const {
        const ObjectList* list = level_.objects();
        return 256 + (list ? list->size() * 72 : 0);
    }

    static void append_int(std::string& out, long long v) {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, res.ptr);
    }

    static void append_list(std::string& out, const ObjectList& list) {
        if (list.empty()) {
            out += "[]";
            return;
        }
        // Each id's text as written, once for the whole list.
        std::vector<std::string> ids;
        ids.reserve(list.ids_.size());
        for (const std::string& id : list.ids_) {
            std::string quoted;
            append_file_string(quoted, id);
            ids.push_back(std::move(quoted));
        }
        out += '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out += ',';
            out += "\n    ";
            const auto& r = list.records_[i];
            if (r.form == ObjectList::Form::Odd) {
                append_file_text(out, list.odd_[r.ref], 2);
                continue;
            }
            out += "{\n      \"id\": ";
            out += ids[r.ref];
            out += ",\n      \"gx\": ";
            append_int(out, r.gx);
            out += ",\n      \"gy\": ";
            append_int(out, r.gy);
            if (r.form == ObjectList::Form::Turned) {
                out += ",\n      \"rot\": ";
                append_int(out, r.rot);
            }
            out += "\n    }";
        }
        out += "\n  ]";
    }

    static void add_list(FnvHash& h, const ObjectList& list) {
        h.tag('[', list.size());
        // Each id's own hash, once for the whole list.
        std::vector<std::uint64_t> ids;
        ids.reserve(list.ids_.size());
        for (const std::string& id : list.ids_) {
            FnvHash one;
            one.text(id);
            ids.push_back(one.value());
        }
        for (const auto& r : list.records_) {
            switch (r.form) {
            case ObjectList::Form::Odd: h.tag('j', file_text_fingerprint(list.odd_[r.ref])); break;
            case ObjectList::Form::Turned: h.tag('t', static_cast<std::uint32_t>(r.rot)); [[fallthrough]];
            case ObjectList::Form::Plain:
                h.tag('o', ids[r.ref]);
                h.tag('x', (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.gx)) << 32) |
                               static_cast<std::uint32_t>(r.gy));
                break;
            }
        }
    }

    const LevelData& level_;
};

namespace {

// Follows the parser's events to learn a level's name and the length of
// its object list, building nothing but the name. It counts and limits
// exactly as LevelTextReader, so it refuses exactly the texts that one does.
class SummaryReader final : public json_sax::Events {
public:
    bool null() override { return scalar([&](auto& b) { return b.null(); }); }
    bool boolean(bool v) override { return scalar([&](auto& b) { return b.boolean(v); }); }
    bool number_integer(Json::number_integer_t v) override { return scalar([&](auto& b) { return b.number_integer(v); }); }
    bool number_unsigned(Json::number_unsigned_t v) override { return scalar([&](auto& b) { return b.number_unsigned(v); }); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) override {
        return scalar([&](auto& b) { return b.number_float(v, text); });
    }
    bool string(Json::string_t& v) override { return scalar([&](auto& b) { return b.string(v); }); }
    bool binary(Json::binary_t&) override { return false; }
    bool key(Json::string_t& k) override {
        if (name_) return name_->key(k);
        if (depth_ == 1) top_key_ = k;
        return count();
    }
    bool start_object(std::size_t n) override { return open(n, false); }
    bool start_array(std::size_t n) override { return open(n, true); }
    bool end_object() override { return close([&] { return name_->end_object(); }); }
    bool end_array() override {
        if (!name_ && depth_ == 2 && in_list_) {
            in_list_ = false;
            objects_ = list_count_;
        }
        return close([&] { return name_->end_array(); });
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    std::optional<LevelSummary> take() {
        if (!top_object_) return std::nullopt;
        LevelSummary s;
        s.name = level_name_text(name_value_ ? &*name_value_ : nullptr);
        s.objects = objects_;
        return s;
    }

private:
    bool count() { return ++items_ <= MAX_ITEMS; }

    // A value arrives at the current depth.
    void arrives() {
        if (depth_ == 2 && in_list_) ++list_count_;
        if (depth_ == 1 && top_key_ == "objects") objects_ = 0;
    }

    template <class Event>
    bool scalar(Event event) {
        if (name_) return finish_name([&] { return event(*name_); });
        arrives();
        if (depth_ == 1 && top_key_ == "name") {
            JsonBuilder single(1, &items_);
            if (!event(single)) return false;
            name_value_ = single.take();
            return true;
        }
        return count();
    }

    bool open(std::size_t n, bool array) {
        if (name_) return finish_name([&] { return array ? name_->start_array(n) : name_->start_object(n); });
        if (depth_ == 0) {
            if (array || !count()) return false;
            top_object_ = true;
            depth_ = 1;
            return true;
        }
        arrives();
        if (depth_ == 1 && top_key_ == "name") {
            name_.emplace(1, &items_);
            return array ? name_->start_array(n) : name_->start_object(n);
        }
        if (depth_ >= MAX_NESTING || !count()) return false;
        if (depth_ == 1 && array && top_key_ == "objects") {
            in_list_ = true;
            list_count_ = 0;
        }
        ++depth_;
        return true;
    }

    template <class Event>
    bool close(Event event) {
        if (name_) return finish_name(event);
        --depth_;
        return true;
    }

    template <class Event>
    bool finish_name(Event event) {
        if (!event()) return false;
        if (name_->done()) {
            name_value_ = name_->take();
            name_.reset();
        }
        return true;
    }

    std::size_t items_ = 0;
    std::size_t depth_ = 0;
    bool top_object_ = false;
    std::string top_key_;
    std::optional<JsonBuilder> name_;
    std::optional<Json> name_value_;
    bool in_list_ = false;
    std::size_t list_count_ = 0;
    std::size_t objects_ = 0;
};

// What a Reader makes of text, which must hold an object: anything else is
// no level, so a huge array or a deep pile of brackets is not worth parsing
// at all.
template <class Reader>
auto read_object_text(const std::string& text) -> decltype(std::declval<Reader&>().take()) {
    try {
        if (!json_sax::starts_as_object(text)) return std::nullopt;
        Reader reader;
        if (!json_sax::parse_text(text, reader)) return std::nullopt;
        return reader.take();
    } catch (const std::exception&) {
        // Out of memory on a huge file, or the library refusing the input.
        return std::nullopt;
    }
}

}  // namespace

std::optional<LevelData> parse_level_text(const std::string& text) { return read_object_text<LevelTextReader>(text); }

std::optional<std::string> level_file_text(const LevelData& level) {
    try {
        return LevelTextWriter(level).text();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string unlimited_level_text(const LevelData& level) { return LevelTextWriter(level).unlimited_text(); }

std::uint64_t file_text_fingerprint(const LevelData& level) { return LevelTextWriter(level).fingerprint(); }

std::optional<LevelSummary> summarize_level_text(const std::string& text) {
    return read_object_text<SummaryReader>(text);
}
