#include "storage/level/level_codec.hpp"

#include <cstdint>
#include <limits>
#include <utility>

#include "storage/json/json_sax.hpp"
#include "storage/json/json_value_text.hpp"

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

std::optional<LevelData> parse_level_text(const std::string& text) noexcept {
    return json_sax::read_object_text<LevelTextReader>(text);
}

std::optional<ObjectList> parse_object_list_text(const std::string& text) noexcept {
    if (json_sax::starts_as_object(text)) {
        std::optional<LevelData> level = parse_level_text(text);
        if (!level || !level->objects()) return std::nullopt;
        return *level->objects();
    }
    return guarded(
        [&]() -> std::optional<ObjectList> {
            const std::optional<Json> value = parse_json_text(text);
            if (!value || !value->is_array()) return std::nullopt;
            ObjectList list;
            for (const Json& entry : *value) list.push_back(entry);
            return list;
        },
        std::nullopt);
}
