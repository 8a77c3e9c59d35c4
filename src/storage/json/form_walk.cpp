/*
 * Walks a JSON value or a level once, in file order, and turns the stream of calls into JSON text,
 * a fingerprint or a count against the reading limits. The walk functions own the order and the
 * bracketing, while the sinks keep only running state such as the depth and whether a key has just
 * been written. A sink may take a lone value or an object record whole, or let the base class
 * spell it out through the basic calls. A walk stopped by done() leaves its containers unclosed,
 * so such a sink's depth no longer balances.
 */
#include "storage/json/form_walk.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "storage/level/level_document.hpp"
#include "storage/read_limits.hpp"
#include "storage/json/real_text.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Only the low 16 bits of unit are written, so a larger code point must be split before it comes
// here.
void append_hex4(std::string& out, std::uint32_t unit) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += "\\u";
    out += HEX[(unit >> 12) & 0xF];
    out += HEX[(unit >> 8) & 0xF];
    out += HEX[(unit >> 4) & 0xF];
    out += HEX[unit & 0xF];
}

void append_code_point(std::string& out, std::uint32_t cp) {
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        append_hex4(out, 0xD800 + (cp >> 10));
        append_hex4(out, 0xDC00 + (cp & 0x3FF));
    } else {
        append_hex4(out, cp);
    }
}

// Decodes one UTF-8 sequence starting at s[i]; returns its length, or 0 when
// the bytes there are not well-formed UTF-8.
std::size_t decode_utf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would pass
    // the b0 < 0x80 test as ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    std::size_t len;
    std::uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and lone surrogates. The bytes C0 80
    // decode to 0, below the minimum 0x80 for two bytes, so they do not pass as a zero character.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void append_string(std::string& out, std::string_view s) {
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        std::uint32_t cp = 0;
        std::size_t len = decode_utf8(s, i, cp);
        if (len == 0) {
            // The parser never lets such bytes in; a string built in memory
            // might. Write the replacement character rather than fail the save.
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // 0x7F is left out on purpose: it is ASCII but a control character, so it is
                // escaped like those below 0x20.
                if (cp >= 0x20 && cp <= 0x7E) {
                    out += static_cast<char>(cp);
                } else {
                    append_code_point(out, cp);
                }
        }
    }
    out += '"';
}

// A 64-bit integer takes at most 20 characters with its sign, so the buffer cannot run out and the
// error code needs no check.
template <typename Int>
void append_integer(std::string& out, Int v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

}  // namespace

// ---- The walks ----

void FormSink::value(const nlohmann::ordered_json& v) { walk_json(v, *this); }

// The member count must match the keys that follow, since a sink may use it: a fingerprint of a
// value hashes the count.
void FormSink::record(const FormRecord& r) {
    begin_object(r.rot ? 4 : 3);
    key("id");
    string(r.id);
    key("gx");
    integer(r.gx);
    key("gy");
    integer(r.gy);
    if (r.rot) {
        key("rot");
        integer(*r.rot);
    }
    end_object();
}

// Recurses once for each level of nesting. done() is asked before each member or element, so a
// sink can stop a long container midway.
void walk_json(const nlohmann::ordered_json& v, FormSink& sink) {
    using value_t = Json::value_t;
    switch (v.type()) {
    case value_t::object:
        sink.begin_object(v.size());
        for (const auto& [key, member] : v.items()) {
            if (sink.done()) return;
            sink.key(key);
            walk_json(member, sink);
        }
        sink.end_object();
        return;
    case value_t::array:
        sink.begin_array(v.size());
        for (const auto& element : v) {
            if (sink.done()) return;
            walk_json(element, sink);
        }
        sink.end_array();
        return;
    case value_t::string: sink.string(v.get_ref<const std::string&>()); return;
    case value_t::boolean: sink.boolean(v.get<bool>()); return;
    case value_t::number_integer: sink.integer(v.get<std::int64_t>()); return;
    case value_t::number_unsigned: sink.whole(v.get<std::uint64_t>()); return;
    case value_t::number_float: sink.real(v.get<double>()); return;
    case value_t::null:
    case value_t::binary:
    case value_t::discarded: sink.null(); return;
    }
}

// When the level has an object list, it is walked in place of the value stored under "objects";
// without one, that value is walked like any other member.
void walk_level(const LevelData& level, FormSink& sink) {
    const Json& members = level.members();
    sink.begin_object(members.size());
    for (const auto& [key, value] : members.items()) {
        if (sink.done()) return;
        sink.key(key);
        const ObjectList* list = key == "objects" ? level.objects() : nullptr;
        if (!list) {
            sink.value(value);
            continue;
        }
        walk_objects(*list, sink);
        // The list may have stopped early as the last member, when the loop would not ask again
        // and the object would be closed around an unfinished array.
        if (sink.done()) return;
    }
    sink.end_object();
}

// What ref indexes depends on the form: odd_ for an Odd entry, ids_ for the other two. A Turned
// record passes its rot on even when it is 0, so the key is kept.
void walk_objects(const ObjectList& list, FormSink& sink) {
    sink.begin_array(list.size());
    for (const ObjectList::Record& r : list.records_) {
        if (sink.done()) return;
        switch (r.form) {
        case ObjectList::Form::Odd: sink.value(list.odd_[r.ref]); break;
        case ObjectList::Form::Plain: sink.record({list.ids_[r.ref], r.ref, r.gx, r.gy, std::nullopt}); break;
        case ObjectList::Form::Turned: sink.record({list.ids_[r.ref], r.ref, r.gx, r.gy, r.rot}); break;
        }
    }
    sink.end_array();
}

// ---- TextSink ----

void TextSink::next_line() {
    // Needs an open container, as empty_.back() is read without a check.
    if (!empty_.back()) out_ += ',';
    empty_.back() = false;
    out_ += '\n';
    out_.append(empty_.size() * 2, ' ');
}

// A value outside every container is the document itself and starts no line.
void TextSink::before_value() {
    if (after_key_) {
        after_key_ = false;
    } else if (!empty_.empty()) {
        next_line();
    }
}

// before_value must come first: it reads and clears the parent's flag, which the push would hide.
void TextSink::open(char bracket) {
    before_value();
    out_ += bracket;
    empty_.push_back(true);
}

// The container is popped before indenting, so the bracket lines up with the line that opened it.
// An empty one closes on the same line, as {} or [].
void TextSink::close(char bracket) {
    const bool was_empty = empty_.back();
    empty_.pop_back();
    if (!was_empty) {
        out_ += '\n';
        out_.append(empty_.size() * 2, ' ');
    }
    out_ += bracket;
}

void TextSink::key(std::string_view k) {
    next_line();
    append_string(out_, k);
    out_ += ": ";
    after_key_ = true;
}

void TextSink::string(std::string_view s) {
    before_value();
    append_string(out_, s);
}

void TextSink::integer(std::int64_t v) {
    before_value();
    append_integer(out_, v);
}

void TextSink::whole(std::uint64_t v) {
    before_value();
    append_integer(out_, v);
}

void TextSink::real(double v) {
    before_value();
    if (std::isinf(v)) {
        // Read from a number too large for a double; this spelling reads
        // back as the same infinity here and in the common readers, so the
        // file survives any number of saves.
        out_ += v < 0 ? "-1e400" : "1e400";
    } else if (std::isnan(v)) {
        // No reader turns text into NaN; only arithmetic in memory can make
        // one, and null keeps the file readable.
        out_ += "null";
    } else {
        out_ += format_real(v);
    }
}

void TextSink::boolean(bool v) {
    before_value();
    out_ += v ? "true" : "false";
}

void TextSink::null() {
    before_value();
    out_ += "null";
}

// ---- FingerprintSink ----

void FingerprintSink::begin_object(std::size_t members) {
    // A level's own object was never tagged: its fingerprint is its
    // members'.
    if (of_ == Of::Value || depth_ > 0) h_.tag('{', members);
    // Counted even when the object was not tagged, because value() tells a member from a list
    // entry by this depth.
    ++depth_;
}

// Ends are not hashed; the counts keep shapes apart instead. [[1],2] gives counts 2 then 1, while
// [[1,2]] gives 1 then 2.
void FingerprintSink::begin_array(std::size_t elements) {
    h_.tag('[', elements);
    ++depth_;
}

// So 5 hashes the same through integer() and whole(). A negative number needs its own tag, or -1
// would look like the largest unsigned value.
void FingerprintSink::integer(std::int64_t v) {
    // A whole number is written alike whichever way it is held.
    if (v >= 0) {
        h_.tag('u', static_cast<std::uint64_t>(v));
    } else {
        h_.tag('i', static_cast<std::uint64_t>(v));
    }
}

void FingerprintSink::real(double v) {
    if (std::isnan(v)) {
        null();  // written as null
        return;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h_.tag('r', bits);
}

// For a level, the value is hashed by a fresh sink and only its result enters this hash. That sink
// is of kind Value, so the value's outer braces are tagged there.
void FingerprintSink::value(const nlohmann::ordered_json& v) {
    if (of_ == Of::Value) {
        FormSink::value(v);
        return;
    }
    FingerprintSink own(Of::Value);
    walk_json(v, own);
    // A member's value stands one container deep, an odd entry of the list two.
    h_.tag(depth_ == 1 ? 'v' : 'j', own.result());
}

// Hashes of ids are cached by id_index, so one sink must not be given records of two lists that
// number their ids differently. A rot is tagged only when present, which keeps a missing one
// distinct from 0.
void FingerprintSink::record(const FormRecord& r) {
    if (of_ == Of::Value) {
        FormSink::record(r);
        return;
    }
    if (r.id_index >= id_hashes_.size()) id_hashes_.resize(r.id_index + 1);
    std::optional<std::uint64_t>& id_hash = id_hashes_[r.id_index];
    if (!id_hash) {
        FnvHash one;
        one.text(r.id);
        id_hash = one.value();
    }
    if (r.rot) h_.tag('t', static_cast<std::uint32_t>(*r.rot));
    h_.tag('o', *id_hash);
    // Both coordinates share one word, gx in the upper half. Going through 32 bits first stops a
    // negative gy from spreading its sign over gx: gx 1 and gy -1 give 0x00000001FFFFFFFF.
    h_.tag('x', (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.gx)) << 32) |
                    static_cast<std::uint32_t>(r.gy));
}

// ---- CountSink ----

void CountSink::add() {
    // items_ may point to a counter owned by the caller, so several sinks can draw on one limit.
    // Exactly MAX_JSON_ITEMS still passes.
    if (++*items_ > MAX_JSON_ITEMS) within_ = false;
}

// Depth is tested before it grows, so from depth 0 exactly MAX_JSON_NESTING containers may stand
// inside each other.
void CountSink::open() {
    add();
    if (depth_ >= MAX_JSON_NESTING) within_ = false;
    ++depth_;
}

// walk is called twice and must hand over the same parts both times, or the count would not hold
// for the text. Counting first means a document over the limits is refused before any text is
// built.
std::optional<std::string> loadable_text(const std::function<void(FormSink&)>& walk, std::size_t reserve) {
    CountSink count;
    walk(count);
    if (!count.within_limits()) return std::nullopt;
    // Indentation grows with depth, so a deep document can write far more
    // bytes than it was read from.
    TextSink text(reserve);
    walk(text);
    std::string out = text.take();
    if (out.size() > MAX_FILE_BYTES) return std::nullopt;
    return out;
}
