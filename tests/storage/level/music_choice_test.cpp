/*
 * Feeds tables of good and bad input to the steps between a stored music choice and its playing. A
 * name has to be a bare file name, a level's entry has to be a string inside a settings object,
 * and a volume has to be a number. The tests touch no disk and share nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "storage/level/level_document.hpp"
#include "storage/level/music_path.hpp"
#include "storage/settings/settings.hpp"

namespace {

using json = nlohmann::ordered_json;

TEST(MusicChoice, OnlyAPlainFileNamePlays) {
    struct Case {
        std::string name;
        bool plays;
    };
    // The length 9 keeps the null byte and the four characters after it; without it the string
    // would end at "song" and the null would go untested.
    const Case cases[] = {
        {"song.ogg", true},
        {"My Song (2).mp3", true},
        {"..ogg", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../song.ogg", false},
        {"/etc/passwd", false},
        {"sub/song.ogg", false},
        {"..\\song.ogg", false},
        {"C:\\music\\song.ogg", false},
        {std::string("song\0.ogg", 9), false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_plain_file_name(c.name), c.plays) << c.name;
}

TEST(MusicChoice, TheLevelsMusicEntryOrNothing) {
    struct Case {
        const char* document;
        const char* music;
    };
    const Case cases[] = {
        {R"({"settings": {"music": "a.ogg"}})", "a.ogg"},
        {R"({"settings": {"speed": 1}})", ""},
        {R"({"settings": {"music": 3}})", ""},
        {R"({"settings": {"music": null}})", ""},
        {R"({"settings": ["music", "a.ogg"]})", ""},
        {R"({"settings": "a.ogg"})", ""},
        {R"({"name": "x"})", ""},
        {R"([{"settings": {"music": "a.ogg"}}])", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(level_music_file(LevelData::from_json(json::parse(c.document))), c.music) << c.document;
}

TEST(MusicChoice, VolumeIsANumberClampedToZeroToOne) {
    struct Case {
        json stored;
        double volume;
    };
    // A number outside the range goes to the nearer end, so 2 gives 1.0 and -0.5 gives 0.0. What
    // is not a number, "0.7" and true included, gives 0.5.
    const Case cases[] = {
        {0.5, 0.5}, {0, 0.0},   {1, 1.0},     {0.25, 0.25},   {2, 1.0},     {-0.5, 0.0},
        {1e300, 1.0}, {"0.7", 0.5}, {true, 0.5}, {nullptr, 0.5}, {json::array(), 0.5},
    };
    for (const auto& c : cases) EXPECT_EQ(music_volume_setting(c.stored), c.volume) << c.stored.dump();
}

}  // namespace
