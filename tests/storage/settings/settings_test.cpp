/*
 * Checks how settings travel between a JSON file and memory: read_settings gives a UserSettings
 * that carries its file path, the setters change it, and save_settings writes it back to that
 * path. Each test works in its own TempDir, and many compare the exact bytes on disk, so member
 * order, indentation and the spelling of numbers all count. Content that can't be used leads to
 * the default values rather than to an error.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "storage/settings/settings.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

using nlohmann::ordered_json;

namespace {

// The stored_ getters supply the defaults while document() stays an empty object, so a default can
// be told from a member that was read.
void expect_defaults(const UserSettings& s) {
    EXPECT_EQ(s.document(), ordered_json::object());
    EXPECT_EQ(s.stored_trail(), ordered_json(true));
    EXPECT_TRUE(s.stored_music_volume().is_number_float());
    EXPECT_EQ(s.stored_music_volume().get<double>(), 0.5);
    EXPECT_TRUE(s.trail_on());
}

TEST(ReadSettings, NoFileGivesTheDefaultsAndTheFirstChangeCreatesIt) {
    TempDir dir;
    UserSettings s = read_settings(dir / "settings.json");
    EXPECT_EQ(s.settings_file, dir / "settings.json");
    expect_defaults(s);
    s.set_trail(false);
    ASSERT_NE(save_settings(s), WriteOutcome::Failed);
    // Only the trail was set, yet the volume is written too, with its default. There is no newline
    // after the closing brace.
    EXPECT_EQ(read_bytes(dir / "settings.json"),
              "{\n"
              "  \"wave_trail\": false,\n"
              "  \"music_volume\": 0.5\n"
              "}");
}

TEST(ReadSettings, UnusableFilesGiveTheDefaults) {
    // In turn: an empty file, two valid documents that are not objects, a syntax error, and a
    // string with a byte that is not valid UTF-8.
    const char* const contents[] = {"", "[1, 2]", "true", "{\"wave_trail\": fals}", "{\"music_volume\": \"\xff\"}"};
    TempDir dir;
    for (const char* content : contents) {
        write_bytes(dir / "settings.json", content);
        SCOPED_TRACE(content);
        expect_defaults(read_settings(dir / "settings.json"));
    }
    // A folder standing where the file should be gives the defaults as well.
    expect_defaults(read_settings(dir.path()));
}

TEST(SaveSettings, AnArrayFileIsReplacedByAnObject) {
    TempDir dir;
    write_bytes(dir / "settings.json", "[true]");
    UserSettings s = read_settings(dir / "settings.json");
    // An integer argument stays an integer, so the file gets 1 and not 1.0.
    s.set_music_volume(1);
    ASSERT_NE(save_settings(s), WriteOutcome::Failed);
    EXPECT_EQ(read_bytes(dir / "settings.json"), "{\n  \"wave_trail\": true,\n  \"music_volume\": 1\n}");
}

// The file lacks wave_trail, so it is appended after theme, while music_volume stays first.
TEST(SaveSettings, KnownMembersKeepTheirPlaceAndUnknownOnesSurvive) {
    TempDir dir;
    write_bytes(dir / "settings.json", R"({"music_volume": 0.2, "theme": {"dark": [1, 2.5]}})");
    UserSettings s = read_settings(dir / "settings.json");
    EXPECT_TRUE(s.trail_on());
    EXPECT_EQ(s.stored_music_volume().get<double>(), 0.2);
    s.set_trail(false);
    ASSERT_NE(save_settings(s), WriteOutcome::Failed);
    EXPECT_EQ(read_bytes(dir / "settings.json"),
              "{\n"
              "  \"music_volume\": 0.2,\n"
              "  \"theme\": {\n"
              "    \"dark\": [\n"
              "      1,\n"
              "      2.5\n"
              "    ]\n"
              "  },\n"
              "  \"wave_trail\": false\n"
              "}");
}

// The settings screen stores a whole 0 or 1 at the slider's ends and a real
// in between; each is written back in its own kind.
TEST(SaveSettings, VolumeKeepsItsKind) {
    TempDir dir;
    write_bytes(dir / "settings.json", R"({"wave_trail": true, "music_volume": 1})");
    UserSettings s = read_settings(dir / "settings.json");
    EXPECT_TRUE(s.stored_music_volume().is_number_integer());
    ASSERT_NE(save_settings(s), WriteOutcome::Failed);
    EXPECT_EQ(read_bytes(dir / "settings.json"), "{\n  \"wave_trail\": true,\n  \"music_volume\": 1\n}");
    s.set_music_volume(170.0 / 380.0);
    ASSERT_NE(save_settings(s), WriteOutcome::Failed);
    EXPECT_EQ(read_bytes(dir / "settings.json"),
              "{\n  \"wave_trail\": true,\n  \"music_volume\": 0.4473684210526316\n}");
    s.set_music_volume(0.0);
    ASSERT_NE(save_settings(s), WriteOutcome::Failed);
    // The text is compared because nlohmann::json holds 0 and 0.0 to be equal; dump() shows
    // whether the value stayed a real.
    EXPECT_EQ(read_settings(dir / "settings.json").stored_music_volume().dump(), "0.0");
}

// Null, zero of either sign, and empty strings, arrays and objects are off. The other values
// listed are on, whatever they hold, so "no" and [0] count as true.
TEST(ReadSettings, TrailCountsByTruthValueAndIsWrittenBackUnchanged) {
    const std::pair<const char*, bool> cases[] = {
        {"false", false}, {"null", false}, {"0", false},      {"0.0", false}, {"-0.0", false},
        {"\"\"", false},  {"[]", false},   {"{}", false},     {"true", true}, {"1", true},
        {"-1", true},     {"0.1", true},   {"\"no\"", true},  {"[0]", true},  {"{\"a\": false}", true},
    };
    TempDir dir;
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        write_bytes(dir / "settings.json", std::string("{\"wave_trail\": ") + value + "}");
        UserSettings s = read_settings(dir / "settings.json");
        EXPECT_EQ(s.trail_on(), on);
        EXPECT_EQ(json_truthy(ordered_json::parse(value)), on);
        ASSERT_NE(save_settings(s), WriteOutcome::Failed);
        // The file must keep the value it had, such as null or [0], and not the boolean it counts
        // as.
        EXPECT_EQ(read_settings(dir / "settings.json").stored_trail(), ordered_json::parse(value));
    }
}

TEST(SaveSettings, ReportsAFailedWrite) {
    TempDir dir;
    UserSettings s = read_settings(dir / "missing" / "settings.json");
    EXPECT_EQ(save_settings(s), WriteOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
