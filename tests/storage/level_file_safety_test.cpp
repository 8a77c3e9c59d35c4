#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "storage/json_text.hpp"
#include "storage/level_file.hpp"
#include "storage/music_path.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Sets the file's modification time this many seconds into the past.
void age(const fs::path& p, int seconds) {
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ::utimes(p.c_str(), times);
}

// Nested arrays `depth` deep around `count` zeros: small when read, but every
// zero is written on a line of its own, indented by two spaces per level.
ordered_json deep_document(int depth, std::size_t count) {
    ordered_json inner = ordered_json::array();
    for (std::size_t i = 0; i < count; ++i) inner.push_back(0);
    for (int d = 1; d < depth; ++d) inner = ordered_json::array({std::move(inner)});
    return ordered_json{{"name", "Deep"}, {"objects", ordered_json::array()}, {"deep", std::move(inner)}};
}

TEST(SaveLevel, RefusesATextThatWouldNotLoadAgainAndKeepsTheOldFile) {
    TempDir dir;
    const fs::path file = dir / "level1.json";
    const std::string old_text = "{\n  \"name\": \"Old\"\n}";
    write_bytes(file, old_text);

    // 500 levels deep, 70,000 zeros: about 140 KB read, about 70 MB written.
    const ordered_json deep = deep_document(500, 70'000);
    const std::string compact = deep.dump();
    ASSERT_LT(compact.size(), 1u << 20);
    ASSERT_TRUE(parse_json_text(compact).has_value());
    EXPECT_EQ(loadable_file_text(deep), std::nullopt);
    EXPECT_FALSE(save_level(file, LevelData::from_json(deep)));

    // Deeper than the reader goes (513 levels with the top object).
    EXPECT_FALSE(save_level(file, LevelData::from_json(deep_document(512, 1))));

    EXPECT_EQ(read_bytes(file), old_text);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level1.json"});

    // The same shape a little shallower is written, and loads back whole.
    const ordered_json fits = deep_document(511, 1000);
    ASSERT_TRUE(save_level(file, LevelData::from_json(fits)));
    const LevelDataRef loaded = load_level(file);
    ASSERT_NE(loaded->member("deep"), nullptr);
    EXPECT_TRUE(*loaded->member("deep") == fits["deep"]);
}

// The reader and the writer count values and keys alike: a document right
// at the limit is written and read; one more value and it is refused, so a
// load that added members can never lead to a file that no longer loads.
TEST(LoadableFileText, AgreesWithTheReaderAtTheValueLimit) {
    // The object, the key "a", the array and its elements.
    ordered_json doc = {{"a", ordered_json::array()}};
    auto& list = doc["a"].get_ref<ordered_json::array_t&>();
    list.assign(MAX_JSON_ITEMS - 3, ordered_json(0));
    const auto text = loadable_file_text(doc);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(parse_json_text(*text).has_value());

    // The reader refusing more is shown where it meets hostile files.
    list.emplace_back(0);
    EXPECT_EQ(loadable_file_text(doc), std::nullopt);
}

// Much larger than any level made by hand, still well within the limits.
TEST(SaveLevel, AHundredAndFiftyThousandObjectsSaveAndLoad) {
    TempDir dir;
    LevelData level = *new_default_level();
    ObjectList& objects = level.editable_objects();
    for (int i = 0; i < 150'000; ++i) objects.push_back("block", i, i % 10);
    ASSERT_TRUE(save_level(dir / "big.json", level));
    EXPECT_TRUE(load_level(dir / "big.json")->to_json() == level.to_json());
}

TEST(SaveLevel, DoesNotReplaceAFileTheUserMayNotWrite) {
    TempDir dir;
    const fs::path file = dir / "level1.json";
    const std::string old_text = "{\n  \"name\": \"Locked\"\n}";
    write_bytes(file, old_text);
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(save_level(file, *new_default_level()));
    EXPECT_EQ(read_bytes(file), old_text);
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level1.json"});

    // Writable by its group only: the new file keeps exactly those bits.
    ::chmod(file.c_str(), 0460);
    if (::geteuid() == 0) {
        EXPECT_TRUE(save_level(file, *new_default_level()));
        EXPECT_EQ(mode_of(file), 0460u);
    }
    ::chmod(file.c_str(), 0640);
    EXPECT_TRUE(save_level(file, *new_default_level()));
    EXPECT_EQ(mode_of(file), 0640u);
}

TEST(WriteFileAtomically, RemovesTemporaryFilesLeftByKilledWrites) {
    TempDir dir;
    const std::string stale[] = {".level3.json.zandrilo-tmp-AbC123", ".settings.json.zandrilo-tmp-zzzzzz"};
    const std::string kept[] = {
        ".level3.json.zandrilo-tmp-Fresh1",   // a write going on right now
        ".level3.json.zandrilo-tmp-AbC12",    // not a name the writer makes
        ".level3.json.zandrilo-tmp-AbC1234",  //
        "level3.json.zandrilo-tmp-AbC123",    //
        ".level3.json.zandrilo-tmp-Ab_123",   //
        "level3.json",
    };
    for (const auto& name : stale) {
        write_bytes(dir / name, "partial");
        age(dir / name, 120);
    }
    for (const auto& name : kept) {
        write_bytes(dir / name, "x");
        if (name != ".level3.json.zandrilo-tmp-Fresh1") age(dir / name, 120);
    }
    // A folder of that name is no file a write left behind.
    fs::create_directory(dir / ".level4.json.zandrilo-tmp-Folder");
    age(dir / ".level4.json.zandrilo-tmp-Folder", 120);

    ASSERT_TRUE(write_file_atomically(dir / "level1.json", "{}"));
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert("level1.json");
    expected.insert(".level4.json.zandrilo-tmp-Folder");
    EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(SaveLevel, KeepsTheBytesOfAnUnreadableFileBesideIt) {
    using namespace std::string_literals;
    const std::string unreadable[] = {
        "{\"name\": ",
        "{\"name\":\"kept\"}\0{\"objects\": [1]}"s,
        "[1, 2, 3]",
        "",
        "{\"name\": \"Caf\xe9\"}",
    };
    for (const auto& content : unreadable) {
        SCOPED_TRACE(content);
        TempDir dir;
        const fs::path file = dir / "level3.json";
        write_bytes(file, content);
        const LevelDataRef loaded = load_level(file);
        EXPECT_TRUE(loaded->to_json() == DEFAULT_LEVEL().to_json());
        ASSERT_TRUE(save_level(file, *loaded));
        EXPECT_EQ(read_bytes(dir / "level3.json.unreadable"), content);
        // Later saves write over a readable file: no further copies.
        ASSERT_TRUE(save_level(file, *new_default_level()));
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"level3.json", "level3.json.unreadable"}));
    }
}

TEST(SaveLevel, UnreadableCopiesNeverOverwriteEachOther) {
    TempDir dir;
    const fs::path file = dir / "level3.json";
    write_bytes(file, "first damage");
    ASSERT_TRUE(save_level(file, *new_default_level()));
    write_bytes(file, "second damage");
    ASSERT_TRUE(save_level(file, *new_default_level()));
    // The same damage again is already kept.
    write_bytes(file, "second damage");
    ASSERT_TRUE(save_level(file, *new_default_level()));
    EXPECT_EQ(read_bytes(dir / "level3.json.unreadable"), "first damage");
    EXPECT_EQ(read_bytes(dir / "level3.json.unreadable.1"), "second damage");
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"level3.json", "level3.json.unreadable", "level3.json.unreadable.1"}));

    // No copy for a readable file, a new file or a missing one.
    ASSERT_TRUE(save_level(dir / "level4.json", *new_default_level()));
    ASSERT_TRUE(save_level(dir / "level4.json", *new_default_level()));
    EXPECT_FALSE(fs::exists(dir / "level4.json.unreadable"));
}

// The load learnt whether the file held a level: a save over the file the
// document was read from trusts that and does not read the file again.
TEST(SaveLevel, TrustsWhatTheLoadFoundInTheFile) {
    TempDir dir;
    const fs::path file = dir / "level3.json";
    write_bytes(file, "{\"name\": \"fine\"}");
    const LevelDataRef readable = load_level(file);
    write_bytes(file, "changed behind the program's back");
    ASSERT_TRUE(save_level(file, *readable));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level3.json"});

    // Read as damaged: the copy is made, once, whatever the file holds by now.
    write_bytes(file, "damage");
    const LevelDataRef damaged = load_level(file);
    write_bytes(file, "{\"name\": \"repaired\"}");
    ASSERT_TRUE(save_level(file, *damaged));
    EXPECT_EQ(read_bytes(dir / "level3.json.unreadable"), "{\"name\": \"repaired\"}");
    ASSERT_TRUE(save_level(file, *damaged));
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"level3.json", "level3.json.unreadable"}));

    // Another document, or this one saved elsewhere, knows nothing of a file.
    write_bytes(dir / "level4.json", "damage");
    ASSERT_TRUE(save_level(dir / "level4.json", *readable));
    EXPECT_EQ(read_bytes(dir / "level4.json.unreadable"), "damage");
}

TEST(SaveLevel, FailsWhenTheUnreadableFileCannotBeKept) {
    TempDir dir;
    const fs::path file = dir / "level3.json";
    const std::string damaged = "{\"objects\": [" + std::string(4096, ' ');
    write_bytes(file, damaged);
    {
        // Room for the new level (a few hundred bytes), not for the copy.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(save_level(file, *new_default_level()));
    }
    EXPECT_EQ(read_bytes(file), damaged);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level3.json"});
}

TEST(PlayableMusicPath, OnlyARegularFileInsideTheMusicFolderPlays) {
    TempDir dir;
    const fs::path music = dir / "music";
    fs::create_directory(music);
    write_bytes(music / "song.ogg", "ogg");
    write_bytes(dir / "outside.ogg", "ogg");
    fs::create_directory(music / "folder.ogg");
    ASSERT_EQ(::mkfifo((music / "pipe.ogg").c_str(), 0644), 0);
    fs::create_symlink(music / "song.ogg", music / "link.ogg");
    fs::create_symlink(music / "pipe.ogg", music / "pipelink.ogg");
    fs::create_symlink(music / "gone.ogg", music / "dangling.ogg");

    const std::pair<const char*, bool> cases[] = {
        {"song.ogg", true},      {"link.ogg", true},       {"missing.ogg", false}, {"folder.ogg", false},
        {"pipe.ogg", false},     {"pipelink.ogg", false},  {"dangling.ogg", false}, {"../outside.ogg", false},
        {"", false},             {".", false},
    };
    for (const auto& [name, plays] : cases) {
        const auto path = playable_music_path(music, name);
        EXPECT_EQ(path.has_value(), plays) << name;
        if (path) {
            EXPECT_EQ(*path, music / name);
        }
    }
    EXPECT_FALSE(playable_music_path(dir / "no such folder", "song.ogg").has_value());
}

}  // namespace
