#pragma once

// The program's file form, walked once. A walk over a JSON value or over a
// level document hands its parts, in file order, to a FormSink; what the
// form means for bytes, fingerprints and the reading limits lives in one
// sink each, so the three can never disagree on the shape they walk. For
// storage only: everyone else goes through json_value_text.hpp and level_codec.hpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "storage/fnv_hash.hpp"

class LevelData;
class ObjectList;

// An entry of a level's object list in the shape the editor writes:
// {"id": id, "gx": gx, "gy": gy} and perhaps "rot" after them.
struct FormRecord {
    const std::string& id;
    std::uint32_t id_index;  // the same for every record of a list with this id
    std::int32_t gx;
    std::int32_t gy;
    std::optional<std::int32_t> rot;
};

// What a walk hands on. Containers come with their number of members or
// elements; a key comes before each member's value.
class FormSink {
public:
    virtual ~FormSink() = default;

    virtual void begin_object(std::size_t members) = 0;
    virtual void end_object() = 0;
    virtual void begin_array(std::size_t elements) = 0;
    virtual void end_array() = 0;
    virtual void key(std::string_view k) = 0;
    virtual void string(std::string_view s) = 0;
    virtual void integer(std::int64_t v) = 0;
    virtual void whole(std::uint64_t v) = 0;
    virtual void real(double v) = 0;
    virtual void boolean(bool v) = 0;
    virtual void null() = 0;

    // A JSON value that stands alone inside a level: a member's value or an
    // entry of the object list not in the editor's shape. Walked as any
    // value unless a sink takes it whole.
    virtual void value(const nlohmann::ordered_json& v);
    // A record of the object list, walked as the JSON object it stands for
    // unless a sink takes it whole.
    virtual void record(const FormRecord& r);
    // A sink that has seen enough ends the walk early.
    virtual bool done() const { return false; }
};

void walk_json(const nlohmann::ordered_json& v, FormSink& sink);
// The level's members in order, the object list in its place among them.
void walk_level(const LevelData& level, FormSink& sink);
// An object list as walk_level walks it in its place among the members.
void walk_objects(const ObjectList& list, FormSink& sink);

// The text walk writes, or nullopt when reading it back would fail the
// reading limits (nesting, values and keys, file size): a document is never
// written in a form that cannot be read again.
std::optional<std::string> loadable_text(const std::function<void(FormSink&)>& walk, std::size_t reserve = 0);

// The file's bytes: two-space indentation, one member or element per line,
// ASCII only, no line break at the end.
class TextSink final : public FormSink {
public:
    explicit TextSink(std::size_t reserve = 0) { out_.reserve(reserve); }

    void begin_object(std::size_t) override { open('{'); }
    void end_object() override { close('}'); }
    void begin_array(std::size_t) override { open('['); }
    void end_array() override { close(']'); }
    void key(std::string_view k) override;
    void string(std::string_view s) override;
    void integer(std::int64_t v) override;
    void whole(std::uint64_t v) override;
    void real(double v) override;
    void boolean(bool v) override;
    void null() override;

    std::string take() { return std::move(out_); }

private:
    // Starts a member's or element's line, after the comma of the one before.
    void next_line();
    // Where a value goes: an element starts its own line; a member's value
    // follows its key.
    void before_value();
    void open(char bracket);
    void close(char bracket);

    std::string out_;
    // For each open container: whether nothing is in it yet.
    std::vector<bool> empty_;
    bool after_key_ = false;
};

// A number that stands for the text a TextSink would write. The hash of a
// level takes each member's value and each odd entry as a hash of its own,
// and each record by its fields: the fingerprints the files of earlier
// versions were compared by, kept as they were.
class FingerprintSink final : public FormSink {
public:
    enum class Of { Value, Level };
    explicit FingerprintSink(Of of) : of_(of) {}

    void begin_object(std::size_t members) override;
    void end_object() override { --depth_; }
    void begin_array(std::size_t elements) override;
    void end_array() override { --depth_; }
    void key(std::string_view k) override { h_.text(k); }
    void string(std::string_view s) override { h_.text(s); }
    void integer(std::int64_t v) override;
    void whole(std::uint64_t v) override { h_.tag('u', v); }
    void real(double v) override;
    void boolean(bool v) override { h_.tag(v ? 't' : 'f', 0); }
    void null() override { h_.tag('n', 0); }
    void value(const nlohmann::ordered_json& v) override;
    void record(const FormRecord& r) override;

    std::uint64_t result() const { return h_.value(); }

private:
    Of of_;
    std::size_t depth_ = 0;
    FnvHash h_;
    // Each id's own hash, once for the whole list.
    std::vector<std::optional<std::uint64_t>> id_hashes_;
};

// The values and keys a reader of the text counts, and whether they stay
// within the reading limits (read_limits.hpp): a value standing inside
// depth open containers may open no container at MAX_JSON_NESTING.
class CountSink final : public FormSink {
public:
    explicit CountSink(std::size_t depth = 0, std::size_t* items = nullptr)
        : depth_(depth), items_(items ? items : &own_items_) {}

    void begin_object(std::size_t) override { open(); }
    void end_object() override { --depth_; }
    void begin_array(std::size_t) override { open(); }
    void end_array() override { --depth_; }
    void key(std::string_view) override { add(); }
    void string(std::string_view) override { add(); }
    void integer(std::int64_t) override { add(); }
    void whole(std::uint64_t) override { add(); }
    void real(double) override { add(); }
    void boolean(bool) override { add(); }
    void null() override { add(); }
    bool done() const override { return !within_; }

    bool within_limits() const { return within_; }

private:
    void add();
    void open();

    std::size_t depth_;
    std::size_t own_items_ = 0;
    std::size_t* items_;
    bool within_ = true;
};
