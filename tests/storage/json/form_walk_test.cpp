// The sinks of the one walk over the file form: the fingerprints keep the
// values earlier versions gave (documents are still compared by them), and
// the count agrees with what the text reads back as.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/json/form_walk.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/level_codec.hpp"

namespace {

// One text with the fingerprint of each reading of it: of_level belongs to the LevelData from
// parse_level_text, of_value to the plain JSON value from parse_json_text. The two differ in every
// row, even for {}, so neither column can stand in for the other.
struct FingerprintCase {
    const char* text;
    std::uint64_t of_level;
    std::uint64_t of_value;
};

// Values taken from the fingerprints before the walk was shared.
const FingerprintCase FINGERPRINTS[] = {
    {R"({"name": "Unnamed", "objects": [], "settings": {"speed": 1, "bg_color": [50, 50, 80]}})",
     7049266528204766814u, 14886499131824947327u},
    {R"({"name": "A", "objects": [{"id": "block", "gx": 1, "gy": -2}, {"id": "spike", "gx": 3, "gy": 4, "rot": 270},
         {"gx": 1, "id": "x", "gy": 2}, 5, {"id": "block", "gx": 7, "gy": 8}],
         "extra": {"a": [1, -1, 2.5, true, false, null, "t\u00e9"]}, "big": 18446744073709551615})",
     14051403780715192522u, 13624052239064535087u},
    {R"({"objects": {"not": "a list"}, "name": ["x", 1]})", 1549698987555657653u, 12236163061567097057u},
    {R"({})", 14695981039346656037u, 13308563579101836282u},
    {R"({"name": "B", "objects": [{"id": "b", "gx": 1000001, "gy": 0}], "r": 1e400, "n": -0.0})",
     1650074065629111776u, 7598430062840759073u},
};

TEST(FileForm, FingerprintsKeepTheirEarlierValues) {
    for (const FingerprintCase& c : FINGERPRINTS) {
        SCOPED_TRACE(c.text);
        const auto level = parse_level_text(c.text);
        const auto value = parse_json_text(c.text);
        ASSERT_TRUE(level && value);
        EXPECT_EQ(file_text_fingerprint(*level), c.of_level);
        EXPECT_EQ(file_text_fingerprint(*value), c.of_value);
    }
    // Ties the default level to the first row: a change to its name, speed or background colour
    // changes this fingerprint too.
    EXPECT_EQ(file_text_fingerprint(*new_default_level()), FINGERPRINTS[0].of_level);
}

TEST(FileForm, CountIsWhatTheTextReadsBackAs) {
    for (const FingerprintCase& c : FINGERPRINTS) {
        SCOPED_TRACE(c.text);
        const auto level = parse_level_text(c.text);
        ASSERT_TRUE(level);
        std::size_t from_level = 0;
        // The sink reports through the pointer, so the total is compared only after the walk has
        // finished.
        CountSink level_count(0, &from_level);
        walk_level(*level, level_count);
        std::size_t from_value = 0;
        CountSink value_count(0, &from_value);
        // The other total comes from writing the level out, parsing that text as plain JSON and
        // walking the result. However LevelData holds its entries, they must count as many items
        // as their JSON does.
        walk_json(*parse_json_text(unlimited_level_text(*level)), value_count);
        EXPECT_TRUE(level_count.within_limits());
        EXPECT_EQ(from_level, from_value);
    }
}

}  // namespace
