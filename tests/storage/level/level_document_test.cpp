/*
 * Checks how a parsed level document is read and edited in memory, with no file involved. The
 * first test feeds single entries of the objects list to read_level_object, which gives either the
 * typed fields or a reason. The others build a LevelData with from_json, change it through
 * editable_objects or set_level_name, and compare what objects, level_name_text and to_json then
 * show. Text comes from raw string tables, so each row goes through the JSON parser first and
 * number types are those the parser picks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/level/level_document.hpp"

namespace {

using json = nlohmann::ordered_json;

// One row of the entry table. In a row that is not usable, id, gx, gy and rot are only fillers,
// since the loop goes on to the next row before comparing them.
struct ObjectCase {
    const char* entry;
    bool usable;
    const char* id;  // nullptr: no text id
    int gx;
    int gy;
    // Empty both when the entry has no rot and when its rot is not taken: 90.0, "90" and
    // 18446744073709551615, which does not fit a long long, leave it empty without making the
    // entry unusable.
    std::optional<long long> rot;
    const char* why;  // the reason given when not usable
};

// The position decides whether an entry is usable, while id and rot are optional extras. An id of
// 7 still gives a usable entry with a null id, but a gx of 3.0 refuses the whole entry, because a
// number written with a fraction part counts as not whole even when its value is.
TEST(ReadLevelObject, TakesWholeNumbersWithinTheGridAndNothingElse) {
    // The range includes both ends: 1000000 passes and 1000001 does not. The rows with
    // 18446744073709551615 and -9223372036854775808 sit at the ends of the 64-bit types, where a
    // narrowing before the range check could wrap into the grid. 1e300 is reported as beyond the
    // range, not as a fraction.
    const ObjectCase cases[] = {
        {R"({"id": "block", "gx": 3, "gy": 9})", true, "block", 3, 9, std::nullopt, ""},
        {R"({"gy": -4, "gx": 0, "id": "spike", "rot": 90})", true, "spike", 0, -4, 90, ""},
        {R"({"id": "block", "gx": 1000000, "gy": -1000000})", true, "block", 1000000, -1000000, std::nullopt, ""},
        {R"({"id": "block", "gx": 1, "gy": 2, "rot": -270})", true, "block", 1, 2, -270, ""},
        {R"({"id": "block", "gx": 1, "gy": 2, "rot": 18446744073709551615})", true, "block", 1, 2, std::nullopt, ""},
        {R"({"id": "block", "gx": 1, "gy": 2, "rot": 90.0})", true, "block", 1, 2, std::nullopt, ""},
        {R"({"id": "block", "gx": 1, "gy": 2, "rot": "90"})", true, "block", 1, 2, std::nullopt, ""},
        {R"({"gx": 1, "gy": 2})", true, nullptr, 1, 2, std::nullopt, ""},
        {R"({"id": 7, "gx": 1, "gy": 2})", true, nullptr, 1, 2, std::nullopt, ""},
        {R"({"id": null, "gx": 1, "gy": 2})", true, nullptr, 1, 2, std::nullopt, ""},
        {R"({"id": "block", "gx": 3.0, "gy": 9})", false, nullptr, 0, 0, std::nullopt, "gx is not a whole number"},
        {R"({"id": "block", "gx": 3, "gy": 9.5})", false, nullptr, 0, 0, std::nullopt, "gy is not a whole number"},
        {R"({"id": "block", "gx": true, "gy": false})", false, nullptr, 0, 0, std::nullopt,
         "gx is not a whole number; gy is not a whole number"},
        {R"({"id": "block", "gx": "3", "gy": [9]})", false, nullptr, 0, 0, std::nullopt,
         "gx is not a whole number; gy is not a whole number"},
        {R"({"id": "block", "gx": 1000001, "gy": 9})", false, nullptr, 0, 0, std::nullopt, "gx is beyond +-1000000 cells"},
        {R"({"id": "block", "gx": 0, "gy": -1000001})", false, nullptr, 0, 0, std::nullopt, "gy is beyond +-1000000 cells"},
        {R"({"id": "block", "gx": 18446744073709551615, "gy": -9223372036854775808})", false, nullptr, 0, 0,
         std::nullopt, "gx is beyond +-1000000 cells; gy is beyond +-1000000 cells"},
        {R"({"id": "block", "gx": 1e300, "gy": 9})", false, nullptr, 0, 0, std::nullopt, "gx is beyond +-1000000 cells"},
        {R"({"id": "block", "gy": 9})", false, nullptr, 0, 0, std::nullopt, "gx is missing"},
        {R"({"id": "block"})", false, nullptr, 0, 0, std::nullopt, "gx is missing; gy is missing"},
        {R"(["block", 1, 2])", false, nullptr, 0, 0, std::nullopt, "not an object"},
        {R"("block")", false, nullptr, 0, 0, std::nullopt, "not an object"},
        {R"(null)", false, nullptr, 0, 0, std::nullopt, "not an object"},
        {R"(12)", false, nullptr, 0, 0, std::nullopt, "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Must stay alive for the whole round, as the id in the result points into it.
        const json entry = json::parse(c.entry);
        // A marker no reason text uses, so that a write to the string on success would show below.
        std::string why = "untouched";
        const auto fields = read_level_object(entry, &why);
        // Stops the test on a mismatch, since the lines below dereference the optional.
        ASSERT_EQ(fields.has_value(), c.usable);
        if (!c.usable) {
            // Both coordinates are examined before giving up, gx first, with the reasons joined by
            // "; ". An entry holding only an id therefore gives "gx is missing; gy is missing".
            EXPECT_EQ(why, c.why);
            // The reason is an optional argument: leaving it out must give the same refusal.
            EXPECT_EQ(read_level_object(entry), std::nullopt);
            continue;
        }
        EXPECT_EQ(why, "untouched");
        EXPECT_EQ(fields->gx, c.gx);
        EXPECT_EQ(fields->gy, c.gy);
        EXPECT_EQ(fields->rot, c.rot);
        // Handled apart because comparing a string with a null character pointer is undefined.
        if (c.id == nullptr) {
            EXPECT_EQ(fields->id, nullptr);
        } else {
            ASSERT_NE(fields->id, nullptr);
            EXPECT_EQ(*fields->id, c.id);
            // The id is the document's own string, not a copy.
            EXPECT_EQ(fields->id, &entry["id"].get_ref<const std::string&>());
        }
    }
}

// Documents a hand-edited file or a bug may leave in memory.
const char* const ODD_DOCUMENTS[] = {
    R"([1, 2, 3])",
    R"("level")",
    R"(null)",
    R"({"name": 5, "objects": "block"})",
    R"({"name": null, "objects": {"id": "block"}})",
    R"({"name": ["a", {"b": 1}], "objects": null})",
    R"({"name": "A"})",
    R"({})",
};

// A member of the wrong type counts as no list when read, and the first request to edit puts an
// empty list in its place. The same holds when the document itself is an array, a string or null,
// which has to become an object before it can hold the list.
TEST(LevelDocument, OddShapesReadAsNoObjectsAndCanBeEdited) {
    for (const char* text : ODD_DOCUMENTS) {
        SCOPED_TRACE(text);
        LevelData level = LevelData::from_json(json::parse(text));
        // Has to come before editable_objects, which changes the document so that a list exists.
        EXPECT_EQ(level.objects(), nullptr);
        EXPECT_NO_THROW(level_name_text(level));
        ObjectList& objects = level.editable_objects();
        EXPECT_TRUE(objects.empty());
        objects.push_back({{"id", "block"}, {"gx", 1}, {"gy", 9}});
        // Equal addresses show that the reference leads into the document, so the object just
        // pushed is part of what to_json gives.
        EXPECT_EQ(level.objects(), &objects);
        EXPECT_EQ(level.to_json()["objects"], json::parse(R"([{"id": "block", "gx": 1, "gy": 9}])"));
        // Asking again gives the same list, now left as it is.
        EXPECT_EQ(&level.editable_objects(), &objects);
        EXPECT_EQ(objects.size(), 1u);
    }
}

TEST(LevelDocument, EditableObjectsKeepsAnExistingListAndEveryOtherMember) {
    LevelData level =
        LevelData::from_json(json::parse(R"({"x": 1, "objects": [{"id": "spike", "gx": 0, "gy": 9}], "name": "A"})"));
    // Taken before the edit call, so that a list replaced by an equal copy would be noticed by its
    // address.
    const ObjectList* before = level.objects();
    ObjectList& objects = level.editable_objects();
    EXPECT_EQ(&objects, before);
    // Compared as text because that also pins the order of the members, here with the unknown x
    // still first.
    EXPECT_EQ(level.to_json().dump(), R"({"x":1,"objects":[{"id":"spike","gx":0,"gy":9}],"name":"A"})");
}

// A string name gives its characters without quotes, and a name of another type gives its compact
// JSON text. "Unnamed" stands in only where there is no name to read, so an empty string stays
// empty and an array whose first element has a name does not count as a level with that name.
TEST(LevelDocument, NameAsText) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "Caf\u00e9"})", "Caf\xc3\xa9"},
        {R"({"name": ""})", ""},
        {R"({"objects": []})", "Unnamed"},
        {R"({"name": 5})", "5"},
        {R"({"name": 2.5})", "2.5"},
        {R"({"name": null})", "null"},
        {R"({"name": true})", "true"},
        {R"({"name": ["a", {"b": 1}]})", R"(["a",{"b":1}])"},
        {R"([{"name": "A"}])", "Unnamed"},
        {R"("A")", "Unnamed"},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(level_name_text(LevelData::from_json(json::parse(text))), name) << text;
    }

    // A string holding bytes that are not UTF-8 shows as the replacement
    // character rather than throwing.
    LevelData bad = LevelData::from_json({{"name", json::array({std::string("a\xff")})}});
    // The name is an array, so it is shown as JSON with brackets and quotes. The byte FF becomes
    // EF BF BD, the UTF-8 form of U+FFFD, while the "a" before it stays.
    EXPECT_EQ(level_name_text(bad), "[\"a\xef\xbf\xbd\"]");
}

// An existing name is overwritten where it stands, whatever its type, and a new one goes last. A
// document that is not an object gives way to a new one, so [1, 2] becomes {"name":"B"} and its
// elements are gone.
TEST(LevelDocument, SetNameKeepsItsPlaceOrAppends) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"objects": [], "name": 5, "settings": {}})", R"({"objects":[],"name":"B","settings":{}})"},
        {R"({"objects": []})", R"({"objects":[],"name":"B"})"},
        {R"([1, 2])", R"({"name":"B"})"},
        {R"(null)", R"({"name":"B"})"},
        {R"("A")", R"({"name":"B"})"},
    };
    for (const auto& [before, after] : cases) {
        LevelData level = LevelData::from_json(json::parse(before));
        set_level_name(level, "B");
        EXPECT_EQ(level.to_json().dump(), after) << before;
        EXPECT_EQ(level_name_text(level), "B");
    }
}

}  // namespace
