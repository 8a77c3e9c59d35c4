// The level text reader and writer against the general JSON path they
// replace for level files: parse_json_text, the defaults added to the JSON
// object, to_file_text. Every text is read and written both ways and must
// give the same bytes, the same document and the same summary.
#include <gtest/gtest.h>

#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/level_codec.hpp"
#include "support/file_helpers.hpp"

#include "storage/level/level_reference.hpp"
#include "storage/level/new_level_text.hpp"

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Reads text both ways and compares everything a user could tell apart.
void expect_same_as_reference(const std::string& text, const std::string& label) {
    // The trace puts the label on every failure below, which matters because thousands of texts
    // pass through this one helper.
    SCOPED_TRACE(label);
    const LevelReference ref = reference_read(text);
    const std::optional<LevelData> doc = parse_level_text(text);
    // Both ways must agree on refusal as well as on content. A failed assertion here returns from
    // this helper only, so a caller that loops has to check HasFatalFailure itself.
    ASSERT_EQ(doc.has_value(), ref.doc.has_value());
    const std::optional<LevelSummary> summary = summarize_level_text(text);
    // The summary reader must refuse exactly the texts the full reader refuses; otherwise a
    // listing could show a level that cannot be opened.
    ASSERT_EQ(summary.has_value(), ref.doc.has_value());
    if (!ref.doc) return;

    EXPECT_EQ(doc->to_json(), *ref.doc);
    EXPECT_EQ(summary->name, reference_name(*ref.doc));
    EXPECT_EQ(summary->objects, reference_count(*ref.doc));
    // As read, and as loaded (with the missing members).
    EXPECT_EQ(level_file_text(*doc), loadable_file_text(*ref.doc));
    // The missing members are added to copies, after the comparison of the documents as they were
    // read, so the two states are checked separately.
    LevelData loaded = *doc;
    ordered_json ref_loaded = *ref.doc;
    add_missing_level_members(loaded);
    reference_add_missing(ref_loaded);
    // The result is optional, and two empty ones compare equal: if the reference way cannot give a
    // loadable text, the level writer must give none either.
    const auto written = level_file_text(loaded);
    ASSERT_EQ(written, loadable_file_text(ref_loaded));
    // What is written reads back as the same document.
    if (written) {
        const auto again = parse_level_text(*written);
        ASSERT_TRUE(again.has_value());
        // Writing is a fixed point: a second pass through reader and writer changes no byte.
        EXPECT_EQ(level_file_text(*again), written);
    }
}

// Collects the .json files under three folders of the source tree. The environment variable has to
// name the root of that tree, and each folder must exist, since the directory iterator throws on a
// missing one. The order of the result is whatever the file system gives, so nothing may rely on
// it.
std::vector<fs::path> repository_level_files() {
    const fs::path source = std::getenv("ZANDRILO_SOURCE_DIR");
    std::vector<fs::path> files;
    for (const char* folder : {"levels", "bench", "tests"}) {
        for (const auto& e : fs::recursive_directory_iterator(source / folder)) {
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        }
    }
    return files;
}

TEST(LevelText, EveryLevelFileOfTheRepositoryAsBefore) {
    const auto files = repository_level_files();
    // A wrong root or emptied folders would leave the loop below with little or nothing to check
    // and the test would still pass; the lower bound prevents that.
    EXPECT_GE(files.size(), 7u);
    for (const fs::path& file : files) {
        const std::string text = read_bytes(file);
        expect_same_as_reference(text, file.string());
        // Shipped files are in the program's form already.
        const auto doc = parse_level_text(text);
        ASSERT_TRUE(doc.has_value()) << file;
        EXPECT_EQ(level_file_text(*doc), text) << file;
    }
}

// Level files as a hand, a bug or damage may leave them: the hostile files
// of the random-input storms and of the storage tests, and odder shapes of
// the object list.
const char* const HOSTILE[] = {
    "{\"name\": \"half\", \"objects\": [",
    "[1, 2, 3]",
    R"({"name": 42, "objects": {"id": "block"}, "settings": "none", "extra": [null, true]})",
    R"({"name": "odd", "objects": [7, {"id": "block"}, {"id": 5, "gx": 1, "gy": 9},)"
    R"( {"id": "spike", "gx": 1e400, "gy": 9}, {"id": "block", "gx": 3.5, "gy": 9},)"
    R"( {"id": "block", "gx": 99999999999, "gy": -99999999999}, {"id": "nosuch", "gx": 4, "gy": 9},)"
    R"( {"id": "block", "gx": 5, "gy": 9, "rot": "x"}, {"id": "block", "gx": 5, "gy": 9}],)"
    R"( "settings": {"bg_color": [999, -1, "x"], "ground_color": 3, "music": "../../etc/passwd"}})",
    "\xEF\xBB\xBF{\"name\": \"bom\", \"objects\": []}",
    "not a level",
    "{}",
    "",
    "42",
    "\"{}\"",
    "{\"name\": ",
    "{\"name\": \"Caf\xe9\"}",
    "{\"name\": \"\\udc00\"}",
    "{\"name\": \"\xc0\xaf\"}",
    R"({"name": "Mine"})",
    R"({"settings": {}, "zz": 1})",
    R"({"objects": 7, "name": null, "settings": []})",
    R"({"objects": null})",
    R"({"objects": []})",
    R"({"objects": [], "objects": 5})",
    R"({"objects": 5, "objects": [{"id": "a", "gx": 1, "gy": 2}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2}], "name": "x", "objects": [{"id": "b", "gx": 3, "gy": 4}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2}], "objects": {"x": [1]}})",
    R"({"name": "a", "name": "b", "name": ["c", {"d": 1e400}]})",
    R"({"name": {"a": 1, "a": 2}})",
    R"({"settings": {"objects": [{"id": "a", "gx": 1, "gy": 2}]}})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "gx": 7}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "id": "b"}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "rot": 90, "rot": 180}]})",
    R"({"objects": [{"id": "a", "id": "b", "gx": 1, "gy": 2}]})",
    R"({"objects": [{"gx": 1, "gy": 2, "id": "a"}, {"id": "a", "gy": 2, "gx": 1}]})",
    R"({"objects": [{"id": "a", "gx": -0, "gy": -0, "rot": -0}]})",
    R"({"objects": [{"id": "a", "gx": 1000000, "gy": -1000000}, {"id": "a", "gx": 1000001, "gy": 0}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "rot": 2147483647}, {"id": "a", "gx": 1, "gy": 2, "rot": 2147483648}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "rot": -2147483648}, {"id": "a", "gx": 1, "gy": 2, "rot": -2147483649}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "rot": 18446744073709551615}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "rot": 90.0}, {"id": "a", "gx": 1.0, "gy": 2}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "rot": 90, "x": null}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "x": {"deep": [1, [2, {"y": []}]]}}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2}, [1, {"id": "b", "gx": 1, "gy": 2}], "s", 1.5, true, null, {}]})",
    R"({"objects": [{"id": "a"}, {"id": "a", "gx": 1}, {"id": "a", "gx": 1, "gy": 2, "rot": 0}]})",
    R"({"objects": [{"id": "", "gx": 0, "gy": 0}, {"id": "\u00e9\"\\\n\u0001\ud83d\ude00", "gx": 0, "gy": 0}]})",
    R"({"objects": [{"id": 1e400, "gx": 1, "gy": 2}, {"id": "a", "gx": 1, "gy": -1e400}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "rot": 1e400}, {"id": "a", "gx": 0E-0, "gy": 2}]})",
    R"({"objects": [{"id": null, "gx": 1, "gy": 2}, {"id": ["a"], "gx": 1, "gy": 2}, {"id": {"a": 1}, "gx": 1, "gy": 2}]})",
    R"({"objects": [{"id": "a", "gx": true, "gy": false}, {"id": "a", "gx": "1", "gy": [2]}]})",
    R"({"objects": [{"ID": "a", "gx": 1, "gy": 2}, {"id": "a", "GX": 1, "gy": 2}, {"id": "a", "gx": 1, "Gy": 2}]})",
    R"({"objects": [{"id": "a", "gx": 1, "gy": 2, "ROT": 90}, {"id": "a", "gx": 1, "gy": 2, "rot": 90, "rot": "x"}]})",
    "{\"objects\": [{\"id\": \"a\", \"gx\": 1, \"gy\": 2}] }  \n\t",
    "{\"objects\": [{\"id\": \"a\", \"gx\": 1, \"gy\": 2}]} x",
    "{\"objects\": [{\"id\": \"a\", \"gx\": 1, \"gy\": 2},]}",
    "{\"objects\": [{\"id\": \"a\", \"gx\": 1, \"gy\": 2}}",
    "{\"objects\": [{\"id\": \"a\" \"gx\": 1, \"gy\": 2}]}",
    "{\"objects\": [{\"id\": \"a\", \"gx\": 01, \"gy\": 2}]}",
    "{\"objects\": [{\"id\": \"a\", \"gx\": 1, \"gy\": 2}]}\0",
    "{\"objects\": [{\"id\": \"a\", \"gx\": 1,\n\"gy\"  :\t2}],\r\n\"name\":\"x\"}",
};

TEST(LevelText, HostileFilesAsBefore) {
    int i = 0;
    // The index goes into the label because several texts look alike, and the number finds the row
    // in the table.
    for (const char* text : HOSTILE) expect_same_as_reference(text, "hostile " + std::to_string(i++) + ": " + text);
    using namespace std::string_literals;
    // This text needs a std::string with its length. The table above holds C strings, which end at
    // their first NUL, so nothing behind one could be tested from there.
    expect_same_as_reference("{\"name\": \"kept\"}\0{\"more\": 1}"s, "a NUL byte");
    // 600 levels are more than the 512 that parse_json_text accepts. Here they stand at the top,
    // where an object is required anyway; the next text puts them inside the object list, where
    // the level reader does its own work.
    expect_same_as_reference(std::string(600, '[') + std::string(600, ']'), "deep brackets");
    expect_same_as_reference("{\"objects\": [" + std::string(600, '[') + std::string(600, ']') + "]}",
                             "deep brackets in the list");
    expect_same_as_reference("{\"objects\": [{\"id\": \"a\", \"gx\": 1, \"gy\": 2, \"x\": " + std::string(508, '[') +
                                 std::string(508, ']') + "}]}",
                             "an entry just deep enough");
    expect_same_as_reference("{\"objects\": [{\"id\": \"a\", \"gx\": 1, \"gy\": 2, \"x\": " + std::string(509, '[') +
                                 std::string(509, ']') + "}]}",
                             "an entry one level too deep");
}

// The reader and the writer count the records of the list as the general
// reader and writer count their values: a list right at the limit of values
// and keys is read and written, one more value and it is refused.
TEST(LevelText, TheValueLimitCountsRecordsAsValues) {
    // The object, "objects", the list: 3, then 7 a record, 9 a turned one.
    const std::size_t records = (MAX_JSON_ITEMS - 3) / 7;
    // What the division leaves over, from 0 to 6, is filled with bare zeros that count one each.
    // With a limit of 100, for example, 97 / 7 gives 13 records and 6 zeros, and 3 + 91 + 6 is
    // exactly 100.
    const std::size_t left = MAX_JSON_ITEMS - 3 - records * 7;
    std::string exact = "{\"objects\": [";
    // A record with its comma is 25 characters, so 30 apiece leaves room for the zeros and the
    // frame without growing the string again and again.
    exact.reserve(records * 30);
    for (std::size_t i = 0; i < records; ++i) exact += i ? ",{\"id\":\"a\",\"gx\":1,\"gy\":2}" : "{\"id\":\"a\",\"gx\":1,\"gy\":2}";
    // A number is no valid entry, but the reader keeps it in the list and counts it as one value,
    // which allows steps smaller than a whole record.
    for (std::size_t i = 0; i < left; ++i) exact += ",0";
    auto doc = parse_level_text(exact + "]}");
    ASSERT_TRUE(doc.has_value());
    EXPECT_TRUE(summarize_level_text(exact + "]}").has_value());
    // Written out, a record takes 59 bytes and a zero 7: whether that fits
    // the size the readers take decides, not the count.
    const std::size_t written_bytes = records * 59 + left * 7 + 21;
    // The 59 bytes are 6 for the opening line, 17, 15 and 14 for the three members and 7 for the
    // closing line with its comma. The 21 are the lines around the list, less the comma that the
    // last entry does not have.
    EXPECT_EQ(level_file_text(*doc).has_value(), written_bytes <= MAX_FILE_BYTES);
    // A single extra zero passes the limit, and the summary reader has to refuse it too although
    // it builds no document for the caller.
    EXPECT_FALSE(parse_level_text(exact + ",0]}").has_value());
    EXPECT_FALSE(summarize_level_text(exact + ",0]}").has_value());
    // A turn makes two more.
    doc->editable_objects().rotate_quarter(0);
    // The turned entry gains the key "rot" and its value, so the document now stands two over the
    // limit. The writer must refuse it whatever its size in bytes.
    EXPECT_FALSE(level_file_text(*doc).has_value());
}

// ---- Random documents ----

class TextMaker {
public:
    // A fixed seed repeats the same texts from run to run, so a failure can be reproduced. Another
    // standard library may draw differently, because the distribution's algorithm is left to the
    // implementation.
    explicit TextMaker(unsigned seed) : rng_(seed) {}

    // Gives 0 to n - 1, so n must be at least 1. The callers below that index a fixed table pass
    // its length as a literal, which has to be changed together with the table.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    std::string space() {
        static const char* const SPACES[] = {"", "", "", " ", "\n  ", "\t", "\r\n"};
        return SPACES[pick(7)];
    }

    // Each item is complete JSON text with its quotes. Raw UTF-8, escaped characters, a surrogate
    // pair and an escaped NUL are all here, since different spellings may take different paths in
    // a reader but must end in the same bytes.
    std::string string_value() {
        static const char* const STRINGS[] = {
            "\"block\"", "\"spike\"", "\"yellowpad\"", "\"\"", "\"Caf\\u00e9\"", "\"\\ud83d\\ude00\"", "\"a\\\"b\\\\c\"",
            "\"\\u0000\"", "\"tab\\there\"", "\"\xc3\xa9\"", "\"x\"",
        };
        return STRINGS[pick(11)];
    }

    // The values crowd around the borders where an entry changes its treatment: the ends of the
    // 32-bit and 64-bit ranges, one past a million, whole numbers written as reals, both zeros and
    // numbers too large for a double.
    std::string number() {
        static const char* const NUMBERS[] = {
            "0", "-0", "1", "9", "-3", "90", "180", "270", "360", "-90", "1000000", "-1000000", "1000001",
            "2147483647", "2147483648", "-2147483649", "18446744073709551615", "-9223372036854775808",
            "99999999999999999999", "0.5", "1.0", "-0.0", "3.0", "1e-05", "1e400", "-1e400", "0E-0", "1.5e300",
            "0.30000000000000004",
        };
        return NUMBERS[pick(29)];
    }

    std::string scalar() {
        switch (pick(6)) {
        case 0: return "null";
        case 1: return chance(50) ? "true" : "false";
        case 2: return string_value();
        default: return number();
        }
    }

    std::string value(int depth) {
        // Below depth 3 only scalars are made, which ends the recursion. Above that, six in ten
        // are scalars as well, so the texts stay short.
        if (depth > 3 || chance(60)) return scalar();
        std::string out;
        const bool object = chance(50);
        out += object ? "{" : "[";
        const int n = pick(4);
        for (int i = 0; i < n; ++i) {
            if (i) out += "," + space();
            // Keys are drawn without regard to earlier ones, so an object can repeat a key and the
            // first-place, last-value rule is exercised at every depth.
            if (object) out += key() + ":" + space();
            out += value(depth + 1);
        }
        return out + (object ? "}" : "]");
    }

    // The names that matter to the level reader are mixed with unknown ones, so a random member
    // can collide with a real one wherever it is put.
    std::string key() {
        static const char* const KEYS[] = {"\"id\"", "\"gx\"", "\"gy\"", "\"rot\"", "\"note\"", "\"x\"", "\"\\u00fc\"", "\"objects\"", "\"name\""};
        return KEYS[pick(9)];
    }

    // Mostly entries as the editor writes them, some departing from that
    // shape at any point.
    std::string entry() {
        // Of ten draws five give the plain shape, four a damaged one and one an arbitrary value
        // that may not be an object at all.
        const int kind = pick(10);
        if (kind < 5) {
            std::string out = "{\"id\":" + space() + string_value() + ",\"gx\":" + coord() + ",\"gy\":" + coord();
            if (chance(30)) out += ",\"rot\":" + number();
            return out + "}";
        }
        if (kind < 9) {
            // A shape that goes wrong somewhere.
            std::vector<std::string> members = {"\"id\":" + string_value(), "\"gx\":" + coord(), "\"gy\":" + coord()};
            if (chance(40)) members.push_back("\"rot\":" + number());
            switch (pick(5)) {
            // Changes the order of members, which the file text has to preserve. Both picks may
            // hit the same member, and then the entry stays in its usual order.
            case 0: std::swap(members[pick(static_cast<int>(members.size()))], members[pick(static_cast<int>(members.size()))]); break;
            // The insertion point runs from before the first member to after the last, hence the +
            // 1. The new member may be unknown or a second copy of a known key.
            case 1: members.insert(members.begin() + pick(static_cast<int>(members.size()) + 1), key() + ":" + value(2)); break;
            case 2: members.erase(members.begin() + pick(static_cast<int>(members.size()))); break;
            case 3: members[pick(static_cast<int>(members.size()))] = key() + ":" + scalar(); break;
            // Repeats a whole member at the end, so the reader meets a key again after it may
            // already have taken the entry as complete.
            default: members.push_back(members[pick(static_cast<int>(members.size()))]); break;
            }
            std::string out = "{";
            for (std::size_t i = 0; i < members.size(); ++i) out += (i ? "," + space() : "") + members[i];
            return out + "}";
        }
        return value(2);
    }

    std::string coord() {
        // Mostly small cells from -50 to 349; the rest come from the number table and may be reals
        // or out of range.
        if (chance(85)) return std::to_string(pick(400) - 50);
        return number();
    }

    std::string level() {
        std::vector<std::string> members;
        if (chance(90)) members.push_back("\"name\":" + space() + (chance(80) ? string_value() : value(1)));
        if (chance(95)) {
            std::string list = "[";
            const int n = pick(30);
            for (int i = 0; i < n; ++i) list += (i ? "," + space() : space()) + entry();
            // Now and then "objects" holds some other value, so the readers also meet a level
            // whose list is not a list.
            members.push_back("\"objects\":" + space() + (chance(92) ? list + "]" : value(1)));
        }
        if (chance(80)) members.push_back("\"settings\":" + space() + value(1));
        const int extra = pick(3);
        // Up to two more members go in anywhere. Their key may be "objects" or "name", which makes
        // a second list or name before or after the real one.
        for (int i = 0; i < extra; ++i) members.insert(members.begin() + pick(static_cast<int>(members.size()) + 1), key() + ":" + value(1));
        if (chance(10) && !members.empty()) members.push_back(members[pick(static_cast<int>(members.size()))]);
        std::string out = chance(5) ? "\xEF\xBB\xBF{" : "{";
        for (std::size_t i = 0; i < members.size(); ++i) out += (i ? "," : "") + space() + members[i];
        return out + space() + "}";
    }

private:
    std::mt19937 rng_;
};

TEST(LevelText, RandomLevelsAsBefore) {
    TextMaker maker(20250611);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = maker.level();
        expect_same_as_reference(text, "random level " + std::to_string(i) + ": " + text);
        // An assertion that fails in the helper does not stop this loop. Without the check, one
        // broken rule could report thousands of long texts instead of the first.
        if (HasFatalFailure()) return;
    }
}

// ---- Random editing sessions ----

// A quarter turn of one entry: the "rot" it had, and the "rot" it has after.
struct QuarterTurn {
    const char* rot_before;  // JSON text, or nullptr for no "rot"
    // Also JSON text, because the kind counts: an integer angle must stay an integer and a real
    // one a real.
    const char* rot_after;
};

// The new angle is the old one plus 90, brought into 0 up to but not including 360: -100 gives -10
// and so 350, and 315.5 gives 405.5 and so 45.5. The largest unsigned value shows why the
// remainder has to come first, since adding 90 to it would overflow 64 bits. Values that are no
// number count as no angle and give 90.
const QuarterTurn QUARTER_TURNS[] = {
    {nullptr, "90"},
    {"0", "90"},
    {"270", "0"},
    {"450", "180"},
    {"-90", "0"},
    {"-100", "350"},
    {"18446744073709551615", "105"},   // 2^64 - 1 is 15 past a multiple of 360
    {"-9223372036854775808", "82"},   // -2^63 is 8 short of a multiple of 360
    {"45.5", "135.5"},
    {"315.5", "45.5"},
    {"-45.5", "44.5"},
    {"1e400", "90"},                   // no finite angle: turns from upright
    {"\"left\"", "90"},
    {"null", "90"},
};

TEST(LevelText, QuarterTurnsOfEveryKindOfAngle) {
    for (const QuarterTurn& t : QUARTER_TURNS) {
        // Each angle is tried on an entry with only the usual members and on one with an unknown
        // member, because the list may hold the two differently and both must turn alike.
        for (const char* other : {"", ", \"tag\": 1"}) {
            std::string entry = std::string(R"({"id": "block", "gx": 1, "gy": 2)") + other;
            if (t.rot_before) entry += std::string(", \"rot\": ") + t.rot_before;
            entry += "}";
            SCOPED_TRACE(entry);
            std::optional<LevelData> doc = parse_level_text("{\"objects\": [" + entry + "]}");
            ASSERT_TRUE(doc.has_value());
            ObjectList& list = doc->editable_objects();
            list.rotate_quarter(0);
            const ordered_json turned = list.entry(0);
            const ordered_json expected = ordered_json::parse(t.rot_after);
            EXPECT_EQ(turned["rot"], expected);
            // The JSON comparison treats 90 and 90.0 as equal, so the kind of number needs its own
            // check.
            EXPECT_EQ(turned["rot"].is_number_float(), expected.is_number_float());
            // "rot" stands after the other members: where it was, or appended.
            EXPECT_EQ(std::prev(turned.end()).key(), "rot");
        }
    }
}

// Runs the same random edits on a LevelData and on a plain JSON model of the same text. After
// every step the readable fields of each entry and the whole written text must agree, so a mistake
// shows at the step that made it and not at the end of the session.
TEST(LevelText, RandomEditingSessionsAsOnTheJsonDocument) {
    TextMaker maker(7);
    // The edits have a generator of their own, so changing the steps below leaves the generated
    // start texts as they are.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    static const char* const IDS[] = {"block", "spike", "yellowpad", "shipportal", "Caf\xc3\xa9"};
    for (int session = 0; session < 300; ++session) {
        std::string text = maker.level();
        auto model_read = parse_json_text(text);
        std::optional<LevelData> doc = parse_level_text(text);
        // Text that is no JSON object is no level. The reader must refuse it too, and there is
        // nothing to edit.
        if (!model_read || !model_read->is_object()) {
            ASSERT_FALSE(doc.has_value()) << text;
            continue;
        }
        ASSERT_TRUE(doc.has_value()) << text;
        ordered_json model = *model_read;
        add_missing_level_members(*doc);
        reference_add_missing(model);
        // The editor makes a list of whatever stands under "objects".
        ObjectList& list = doc->editable_objects();
        if (!model["objects"].is_array()) model["objects"] = ordered_json::array();
        // This refers into the vector that holds the model's members. The steps below may assign
        // to existing members, but adding a new one at the top level could move them and leave the
        // reference dangling.
        ordered_json& objects = model["objects"];

        for (int step = 0; step < 60; ++step) {
            const std::size_t n = list.size();
            ASSERT_EQ(n, objects.size());
            // With an empty list the index is 0 and points at nothing, so every case that uses it
            // tests n first.
            const std::size_t i = n ? static_cast<std::size_t>(pick(static_cast<int>(n))) : 0;
            // Two of the seven values append and one erases, so lists tend to grow during a
            // session, yet an empty one still comes up.
            switch (pick(7)) {
            case 0:
            case 1: {
                const char* id = IDS[pick(5)];
                const int gx = pick(2000) - 100;
                const int gy = pick(20) - 5;
                list.push_back(id, gx, gy);
                // The braces build an object rather than an array, because every inner pair starts
                // with a string. Its members must be in the order push_back writes them, since the
                // texts are compared byte for byte.
                objects.push_back({{"id", id}, {"gx", gx}, {"gy", gy}});
                break;
            }
            case 2:
                if (!n) break;
                list.erase(i);
                objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case 3:
                // The editor moves and turns only entries it could place.
                if (!n || !read_level_object(objects[i])) break;
                {
                    const int gx = pick(2000) - 100;
                    const int gy = pick(20) - 5;
                    list.set_cell(i, gx, gy);
                    // Assigning to a key that is there keeps its place, so set_cell must change
                    // the numbers without moving the members or dropping unknown ones.
                    objects[i]["gx"] = gx;
                    objects[i]["gy"] = gy;
                }
                break;
            case 4:
                if (!n || !read_level_object(objects[i])) break;
                // The angle itself is pinned by QuarterTurnsOfEveryKindOfAngle;
                // here the turn must leave the rest of the entry as it was.
                list.rotate_quarter(i);
                // The model takes over the angle the list computed. If the entry had no "rot" the
                // key is appended at its end, which is where the list must have put it for the
                // texts to match.
                objects[i]["rot"] = list.entry(i)["rot"];
                break;
            case 5: {
                const std::string name = "Level " + std::to_string(pick(100));
                set_level_name(*doc, name);
                model["name"] = name;
                break;
            }
            default: {
                // Each field is set with even chance, so about one change in eight sets none. A
                // field left unset must leave the level's present value alone.
                LevelSettingsChange change;
                if (pick(2)) change.bg_color = Rgb{pick(256), pick(256), pick(256)};
                if (pick(2)) change.ground_color = Rgb{pick(256), pick(256), pick(256)};
                if (pick(2)) change.music = IDS[pick(5)];
                apply_level_settings(*doc, change);
                ordered_json& settings = model["settings"];
                // Settings that are no object are replaced by an empty one even if the change sets
                // nothing; apply_level_settings has to do the same.
                if (!settings.is_object()) settings = ordered_json::object();
                // New members are appended in this order, background, ground, music, and the
                // written text shows the order.
                if (change.bg_color) settings["bg_color"] = *change.bg_color;
                if (change.ground_color) settings["ground_color"] = *change.ground_color;
                if (change.music) settings["music"] = *change.music;
                break;
            }
            }
            // What the editor reads of every entry is what it read of the JSON.
            for (std::size_t k = 0; k < list.size(); ++k) {
                const auto mine = list.fields(k);
                const auto theirs = read_level_object(objects[k]);
                ASSERT_EQ(mine.has_value(), theirs.has_value());
                if (!mine) continue;
                ASSERT_EQ(mine->gx, theirs->gx);
                ASSERT_EQ(mine->gy, theirs->gy);
                ASSERT_EQ(mine->rot, theirs->rot);
                // An entry can be readable without having an id, which both sides report as a null
                // pointer. Whether both are null is settled before either is followed.
                ASSERT_EQ(mine->id == nullptr, theirs->id == nullptr);
                if (mine->id) {
                    ASSERT_EQ(*mine->id, *theirs->id);
                }
            }
            // Compares whole documents, so damage to members the step never touched is caught as
            // well. Either side may be empty when no loadable text can be given, and then the
            // other must be empty too.
            ASSERT_EQ(level_file_text(*doc), loadable_file_text(model)) << "session " << session << " step " << step;
        }
    }
}

TEST(LevelText, NewLevelIsTheTwelveLines) {
    EXPECT_EQ(level_file_text(*new_default_level()), NEW_LEVEL_TEXT);
    // The writer adds nothing by itself: a level without members stays an empty object, and the
    // usual members come only from new_default_level or add_missing_level_members.
    EXPECT_EQ(level_file_text(LevelData()), "{}");
}

}  // namespace
