/*
 * Runs a level's text through the JSON parser and gives the level's name and entry count without
 * building a document. depth_ says how many containers are open and top_key_ which top-level
 * member is being read; the two together decide what an arriving value means. While name_ holds a
 * builder, keys, values and closings go to it and depth_ stands still. take is for after the
 * parse, when the last name and the last list length are in place.
 */
#include "storage/level/level_codec.hpp"

#include <utility>

#include "storage/json/json_sax.hpp"

namespace {

using json_sax::Json;
using json_sax::JsonBuilder;
using json_sax::MAX_ITEMS;
using json_sax::MAX_NESTING;

// Follows the parser's events to learn a level's name and the length of
// its object list, building nothing but the name. It counts and limits
// as LevelTextReader does, so that it refuses exactly the texts that one
// does; the level text tests read every text both ways and hold the two
// to that.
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
        // Kept for depth 1 alone, so a "name" inside an object entry does not displace the
        // top-level member being read.
        if (depth_ == 1) top_key_ = k;
        return count();
    }
    bool start_object(std::size_t n) override { return open(n, false); }
    bool start_array(std::size_t n) override { return open(n, true); }
    bool end_object() override { return close([&] { return name_->end_object(); }); }
    bool end_array() override {
        // Depth 2 with in_list_ set is the list itself closing; an array inside the list closes at
        // depth 3 or deeper.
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
        // Entries arrive at depth 2 and their contents deeper, so [{"gx": 1}, 5, [7, 8]] counts 3.
        if (depth_ == 2 && in_list_) ++list_count_;
        // A repeated "objects" starts over: a list of 3 followed by "objects": 5 ends as 0.
        if (depth_ == 1 && top_key_ == "objects") objects_ = 0;
    }

    template <class Event>
    bool scalar(Event event) {
        if (name_) return finish_name([&] { return event(*name_); });
        arrives();
        if (depth_ == 1 && top_key_ == "name") {
            // The builder is handed items_ to count in, so this path returns without calling
            // count().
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
            // depth_ is not raised here, because the closing of this container goes to the builder
            // and never reaches --depth_.
            name_.emplace(1, &items_);
            return array ? name_->start_array(n) : name_->start_object(n);
        }
        // depth_ containers are open already, so at MAX_NESTING one more would be too deep.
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
        // A name such as [1, [2]] is done only at its outer bracket; until then the builder stays
        // and takes the events.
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

}  // namespace

std::optional<LevelSummary> summarize_level_text(const std::string& text) noexcept {
    return json_sax::read_object_text<SummaryReader>(text);
}
