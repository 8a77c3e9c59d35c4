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
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/files/atomic_write.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/music_path.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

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

    // 500 levels deep, each zero on a line of over 1000 bytes: a few hundred
    // KB read, more than the byte limit written.
    const ordered_json deep = deep_document(500, MAX_FILE_BYTES / 1000 + 1000);
    const std::string compact = deep.dump();
    ASSERT_LT(compact.size(), 1u << 20);
    ASSERT_TRUE(parse_json_text(compact).has_value());
    EXPECT_EQ(loadable_file_text(deep), std::nullopt);
    LevelData too_long = LevelData::from_json(deep);
    EXPECT_FALSE(save_level(file, too_long, NO_HISTORY));

    // Deeper than the reader goes (513 levels with the top object).
    LevelData too_deep = LevelData::from_json(deep_document(512, 1));
    EXPECT_FALSE(save_level(file, too_deep, NO_HISTORY));

    EXPECT_EQ(read_bytes(file), old_text);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level1.json"});

    // The same shape a little shallower is written, and loads back whole.
    const ordered_json fits = deep_document(511, 1000);
    LevelData fitting = LevelData::from_json(fits);
    ASSERT_TRUE(save_level(file, fitting, NO_HISTORY));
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
    ASSERT_TRUE(save_level(dir / "big.json", level, NO_HISTORY));
    EXPECT_TRUE(load_level(dir / "big.json")->to_json() == level.to_json());
}

TEST(SaveLevel, DoesNotReplaceAFileTheUserMayNotWrite) {
    TempDir dir;
    const fs::path file = dir / "level1.json";
    const std::string old_text = "{\n  \"name\": \"Locked\"\n}";
    write_bytes(file, old_text);
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(save_level(file, *new_default_level(), NO_HISTORY));
    EXPECT_EQ(read_bytes(file), old_text);
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level1.json"});

    // Writable by its group only: the new file keeps exactly those bits.
    ::chmod(file.c_str(), 0460);
    if (::geteuid() == 0) {
        EXPECT_TRUE(save_level(file, *new_default_level(), NO_HISTORY));
        EXPECT_EQ(mode_of(file), 0460u);
    }
    ::chmod(file.c_str(), 0640);
    EXPECT_TRUE(save_level(file, *new_default_level(), NO_HISTORY));
    EXPECT_EQ(mode_of(file), 0640u);
}

// Only the stale temporary files of the very file being written go: those
// of other files, another program's, fresh ones and odd names stay, also in
// a folder outside the program's own that a link leads to.
TEST(WriteFileAtomically, RemovesOnlyTheStaleTemporaryFilesOfTheFileItWrites) {
    TempDir dir;
    const std::string stale[] = {".level3.json.zandrilo-tmp-AbC123", ".level3.json.zandrilo-tmp-zzzzzz"};
    const std::string kept[] = {
        ".level3.json.zandrilo-tmp-Fresh1",    // a write going on right now
        ".level3.json.zandrilo-tmp-AbC12",     // not a name the writer makes
        ".level3.json.zandrilo-tmp-AbC1234",   //
        "level3.json.zandrilo-tmp-AbC123",     //
        ".level3.json.zandrilo-tmp-Ab_123",    //
        ".level33.json.zandrilo-tmp-AbC123",   // another file's
        ".settings.json.zandrilo-tmp-zzzzzz",  //
        ".xlevel3.json.zandrilo-tmp-AbC123",   //
        ".level3.json.swp",                    // another program's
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
    // A folder or a link of that name is no file a write left behind.
    fs::create_directory(dir / ".level3.json.zandrilo-tmp-Folder");
    age(dir / ".level3.json.zandrilo-tmp-Folder", 120);
    fs::create_symlink("level3.json", dir / ".level3.json.zandrilo-tmp-Link12");

    ASSERT_TRUE(write_file_atomically(dir / "level3.json", "{}"));
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(".level3.json.zandrilo-tmp-Folder");
    expected.insert(".level3.json.zandrilo-tmp-Link12");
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
        EXPECT_TRUE(loaded->to_json() == default_level().to_json());
        ASSERT_TRUE(save_level(file, *loaded, NO_HISTORY));
        EXPECT_EQ(read_bytes(dir / "level3.json.unreadable"), content);
        // Later saves write over a readable file: no further copies.
        ASSERT_TRUE(save_level(file, *new_default_level(), NO_HISTORY));
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"level3.json", "level3.json.unreadable"}));
    }
}

TEST(SaveLevel, UnreadableCopiesNeverOverwriteEachOther) {
    TempDir dir;
    const fs::path file = dir / "level3.json";
    write_bytes(file, "first damage");
    ASSERT_TRUE(save_level(file, *new_default_level(), NO_HISTORY));
    write_bytes(file, "second damage");
    ASSERT_TRUE(save_level(file, *new_default_level(), NO_HISTORY));
    // The same damage again is already kept.
    write_bytes(file, "second damage");
    ASSERT_TRUE(save_level(file, *new_default_level(), NO_HISTORY));
    EXPECT_EQ(read_bytes(dir / "level3.json.unreadable"), "first damage");
    EXPECT_EQ(read_bytes(dir / "level3.json.unreadable.1"), "second damage");
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"level3.json", "level3.json.unreadable", "level3.json.unreadable.1"}));

    // No copy for a readable file, a new file or a missing one.
    ASSERT_TRUE(save_level(dir / "level4.json", *new_default_level(), NO_HISTORY));
    ASSERT_TRUE(save_level(dir / "level4.json", *new_default_level(), NO_HISTORY));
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
    ASSERT_TRUE(save_level(file, *readable, NO_HISTORY));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level3.json"});

    // Read as damaged: the copy is made, once, whatever the file holds by now.
    write_bytes(file, "damage");
    const LevelDataRef damaged = load_level(file);
    write_bytes(file, "{\"name\": \"repaired\"}");
    ASSERT_TRUE(save_level(file, *damaged, NO_HISTORY));
    EXPECT_EQ(read_bytes(dir / "level3.json.unreadable"), "{\"name\": \"repaired\"}");
    ASSERT_TRUE(save_level(file, *damaged, NO_HISTORY));
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"level3.json", "level3.json.unreadable"}));

    // Another document, or this one saved elsewhere, knows nothing of a file.
    write_bytes(dir / "level4.json", "damage");
    ASSERT_TRUE(save_level(dir / "level4.json", *readable, NO_HISTORY));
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
        EXPECT_FALSE(save_level(file, *new_default_level(), NO_HISTORY));
    }
    EXPECT_EQ(read_bytes(file), damaged);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level3.json"});
}

// Every two-byte character of the test names (é) is whole.
bool whole_characters(const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\xC3' && (i + 1 == name.size() || name[i + 1] != '\xA9')) return false;
        if (name[i] == '\xA9' && (i == 0 || name[i - 1] != '\xC3')) return false;
    }
    return true;
}

// Names of 235 to 255 bytes, the longest a file may have, save like any
// other: the temporary file and the copies named after the level are
// shortened to fit, and two long names keep apart.
TEST(SaveLevel, AFileOfAnyNameLengthSavesAndKeepsItsCopies) {
    const std::string e_acute = "\xC3\xA9";
    std::vector<std::string> names;
    for (std::size_t length : {235u, 236u, 240u, 250u, 254u, 255u}) {
        names.push_back("level" + std::string(length - 10, '7') + ".json");
    }
    // Cut short, a character is kept whole or left out.
    std::string accented;
    while (accented.size() + 2 <= 250) accented += e_acute;
    names.push_back(accented + ".json");
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        TempDir dir;
        const fs::path file = dir / name;
        write_bytes(file, "damaged");
        LevelDataRef level = load_level(file);
        set_level_name(*level, "Long");
        ASSERT_TRUE(save_level(file, *level, NO_HISTORY));
        EXPECT_EQ(*load_level(file)->member("name"), "Long");
        ASSERT_TRUE(save_level(file, *level, NO_HISTORY));
        EXPECT_EQ(create_level(file, *level), WriteOutcome::Exists);
        const auto copy = write_recovered_copy(file, *level, dir.path());
        ASSERT_TRUE(copy.ok());
        EXPECT_EQ(load_level(copy.path)->to_json(), level->to_json());

        const auto names_now = names_in(dir.path());
        ASSERT_EQ(names_now.size(), 3u);
        for (const std::string& n : names_now) {
            EXPECT_LE(n.size(), 255u);
            EXPECT_TRUE(whole_characters(n)) << n;
            if (n == name) continue;
            const bool unreadable = n.find(".unreadable") != std::string::npos;
            EXPECT_TRUE(unreadable || n.ends_with(".recovered")) << n;
            if (unreadable) {
                EXPECT_EQ(read_bytes(dir / n), "damaged");
            }
        }
    }
    // Two long names that differ only at their end have two copies.
    TempDir dir;
    const fs::path a = dir / ("level" + std::string(240, '1') + "2.json");
    const fs::path b = dir / ("level" + std::string(240, '1') + "3.json");
    const auto copy_a = write_recovered_copy(a, *new_default_level(), dir.path());
    const auto copy_b = write_recovered_copy(b, *new_default_level(), dir.path());
    ASSERT_TRUE(copy_a && copy_b);
    EXPECT_NE(copy_a.path.filename(), copy_b.path.filename());
    EXPECT_TRUE(copy_a.path.filename().string().ends_with(".recovered"));
}

// A file refused for its size alone shows as an empty level; no save
// writes that over it, and it is not copied aside as unreadable either.
TEST(SaveLevel, NeverWritesOverAFileTooLargeToRead) {
    TempDir dir;
    const fs::path file = dir / "huge.json";
    {
        std::ofstream out(file, std::ios::binary);
        out << "{\"name\": \"huge\", \"objects\": [";
    }
    // Sparse: the size without the disk space.
    fs::resize_file(file, MAX_FILE_BYTES + 1);
    EXPECT_TRUE(too_large_to_read(file));
    EXPECT_FALSE(too_large_to_read(dir / "missing.json"));
    EXPECT_TRUE(load_level(file)->to_json() == default_level().to_json());
    EXPECT_FALSE(save_level(file, *new_default_level(), NO_HISTORY));
    EXPECT_EQ(fs::file_size(file), MAX_FILE_BYTES + 1);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"huge.json"});

    // One byte less is read, and written over as any file is.
    fs::resize_file(file, MAX_FILE_BYTES);
    EXPECT_FALSE(too_large_to_read(file));
}

// A close whose save failed keeps the document in a copy that is never
// replaced: beside the level, or where the caller says when that folder
// takes no new file.
TEST(WriteRecoveredCopy, KeepsEveryCopyAndFallsBackWhenTheFolderTakesNone) {
    TempDir dir;
    const fs::path levels = dir / "levels";
    fs::create_directory(levels);
    const fs::path file = levels / "level2.json";
    write_bytes(file, "on disk");
    LevelData first = *new_default_level();
    set_level_name(first, "First");
    LevelData second = *new_default_level();
    set_level_name(second, "Second");
    EXPECT_EQ(write_recovered_copy(file, first, dir.path()).path, levels / "level2.json.recovered");
    EXPECT_EQ(write_recovered_copy(file, second, dir.path()).path, levels / "level2.json.recovered.1");
    EXPECT_EQ(read_bytes(levels / "level2.json.recovered"), to_file_text(first.to_json()));
    EXPECT_EQ(read_bytes(levels / "level2.json.recovered.1"), to_file_text(second.to_json()));
    EXPECT_EQ(read_bytes(file), "on disk");
    // The same document again is kept already: its copy is the answer.
    EXPECT_EQ(write_recovered_copy(file, first, dir.path()).path, levels / "level2.json.recovered");
    EXPECT_EQ(write_recovered_copy(file, second, dir.path()).path, levels / "level2.json.recovered.1");

    // Read-only, for the superuser too.
    LevelData third = *new_default_level();
    set_level_name(third, "Third");
    LevelData fourth = *new_default_level();
    set_level_name(fourth, "Fourth");
    fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(write_recovered_copy(file, third, dir.path()).path, dir / "level2.json.recovered");
    EXPECT_EQ(write_recovered_copy(file, fourth, dir.path()).path, dir / "level2.json.recovered.1");
    EXPECT_EQ(read_bytes(dir / "level2.json.recovered"), to_file_text(third.to_json()));
    // Nowhere to go.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    LevelData fifth = *new_default_level();
    set_level_name(fifth, "Fifth");
    EXPECT_EQ(write_recovered_copy(file, fifth, dir.path()), WriteOutcome::Failed);
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(levels, fs::perms::owner_all);
    EXPECT_EQ(names_in(levels), (std::set<std::string>{"level2.json", "level2.json.recovered", "level2.json.recovered.1"}));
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
