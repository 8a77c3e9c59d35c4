#pragma once

// What every reader of JSON text in storage shares: the limits of a
// document, the pass over the text before it is parsed, and the builder of
// general JSON values from the parser's events. For the readers inside
// storage only; everyone else reads through json_value_text.hpp and level_load_save.hpp.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/guarded.hpp"
#include "storage/read_limits.hpp"

namespace json_sax {

using Json = nlohmann::ordered_json;

// What a reader of the parser's events implements. Every reader goes through
// this one interface, so the library's parser is compiled once for all of
// them (json_sax.cpp), not once a reader: each copy costs seconds of every
// build, and a virtual call per event costs nothing beside reading the text.
using Events = nlohmann::json_sax<Json>;

// The limits of read_limits.hpp.
constexpr std::size_t MAX_NESTING = MAX_JSON_NESTING;
constexpr std::size_t MAX_ITEMS = MAX_JSON_ITEMS;

// Builds general JSON values from the parser's events. Unlike the library's
// own builder it stops at MAX_NESTING and finds repeated keys in constant
// time; a repeated key keeps its first place and takes the last value. It
// gives up past MAX_ITEMS values and keys.
//
// A builder may make a value that stands inside a larger document read by
// someone else: outer_depth is how many containers are open around it, and
// items the count of values and keys it shares with that reader.
class JsonBuilder final : public Events {
public:
    explicit JsonBuilder(std::size_t outer_depth = 0, std::size_t* items = nullptr)
        : outer_depth_(outer_depth), items_(items ? items : &own_items_) {}
    JsonBuilder(const JsonBuilder&) = delete;
    JsonBuilder& operator=(const JsonBuilder&) = delete;

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool v) override { return add(Json(v)); }
    bool number_integer(Json::number_integer_t v) override { return add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) override { return add(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) override;
    bool string(Json::string_t& v) override { return add(Json(std::move(v))); }
    bool binary(Json::binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(Json::string_t& k) override;
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    // Containers open now, counted from this builder's first one.
    std::size_t depth() const { return frames_.size(); }
    // The member name the innermost open object waits to fill.
    const std::string& pending_key() const { return frames_.back().key; }
    // Stores v, already counted, where the next value would go.
    bool insert_counted(Json v) { return insert(std::move(v)); }
    // Opens an object that someone else began to read: it holds members
    // already counted and, when key is given, waits for that member's value.
    void resume_object(Json members, const std::string* key);

    // The whole value, once its last container has closed or its one
    // scalar has come.
    bool done() const { return frames_.empty() && root_.has_value(); }
    std::optional<Json> take() { return std::move(root_); }

private:
    struct Frame {
        Json value;
        std::string key;
        std::unordered_map<std::string, std::size_t> index;
    };

    bool count() { return ++*items_ <= MAX_ITEMS; }
    bool open(Json container);
    bool close();
    bool add(Json v) { return count() && insert(std::move(v)); }
    bool insert(Json v);
    Json::object_t::iterator find_member(Frame& f);

    std::size_t outer_depth_;
    std::size_t own_items_ = 0;
    std::size_t* items_;
    std::vector<Frame> frames_;
    std::optional<Json> root_;
};

// What one pass over the text finds before it is parsed.
struct Prescan {
    // Holds more values and keys than MAX_ITEMS for certain: every comma
    // and every colon outside strings adds at least one, and the top value
    // one more. Such a text is refused without building any of it.
    bool too_many_items = false;
    // The text with every number that overflows a double replaced by a
    // spelling the builder knows, or nullopt when there is none (the usual
    // case, which copies nothing).
    std::optional<std::string> marked;
};
Prescan prescan(const std::string& text) noexcept;

// Whether the first thing in text, after a byte order mark and white
// space, opens an object.
bool starts_as_object(const std::string& text) noexcept;

// Hands the events of text to handler, after the checks every reader makes:
// no NUL byte, not too many values and keys, numbers beyond a double read as
// infinities. False when text is refused or the handler gives up. The
// library's exceptions (out of memory) reach the caller.
bool parse_text(const std::string& text, Events& handler);

// What a Reader makes of text, which must hold an object: anything else is
// no level, so a huge array or a deep pile of brackets is not worth parsing
// at all. nullopt when text is refused.
template <class Reader>
auto read_object_text(const std::string& text) noexcept -> decltype(std::declval<Reader&>().take()) {
    using Result = decltype(std::declval<Reader&>().take());
    return guarded(
        [&]() -> Result {
            if (!starts_as_object(text)) return std::nullopt;
            Reader reader;
            if (!parse_text(text, reader)) return std::nullopt;
            return reader.take();
        },
        std::nullopt);
}

}  // namespace json_sax
