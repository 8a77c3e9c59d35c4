#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/files/atomic_write.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    write_bytes(dir / "level1.json", "old content that is longer than the new one");
    write_bytes(dir / "other.json", "x");
    ASSERT_TRUE(write_file_atomically(dir / "level1.json", "new"));
    EXPECT_EQ(read_bytes(dir / "level1.json"), "new");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"level1.json", "other.json"}));

    ASSERT_TRUE(write_file_atomically(dir / "fresh.json", ""));
    EXPECT_TRUE(fs::is_regular_file(dir / "fresh.json"));
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"fresh.json", "level1.json", "other.json"}));
}

TEST(WriteFileAtomically, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    write_bytes(dir / "level1.json", "old");
    fs::permissions(dir / "level1.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(write_file_atomically(dir / "level1.json", "new"));
    EXPECT_EQ(fs::status(dir / "level1.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileAtomically, WritesThroughASymbolicLink) {
    TempDir dir;
    fs::create_directory(dir / "real");
    write_bytes(dir / "real" / "level1.json", "old");
    fs::create_symlink("real/level1.json", dir / "link.json");
    ASSERT_TRUE(write_file_atomically(dir / "link.json", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(read_bytes(dir / "real" / "level1.json"), "new");
    EXPECT_EQ(names_in(dir / "real"), std::set<std::string>{"level1.json"});
}

// What a folder holds: each name with its kind and, for a regular file, its
// bytes; links are not followed.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const auto status = fs::symlink_status(e.path());
        std::string what;
        switch (status.type()) {
        case fs::file_type::regular: what = "file " + read_bytes(e.path()); break;
        case fs::file_type::symlink: what = "link " + fs::read_symlink(e.path()).string(); break;
        case fs::file_type::directory: what = "folder"; break;
        case fs::file_type::fifo: what = "fifo"; break;
        case fs::file_type::character: what = "device"; break;
        default: what = "other"; break;
        }
        out[e.path().filename().string()] = what;
    }
    return out;
}

// A level or settings file that is a link is saved as a careful editor
// saves it: the link stays, and the file it leads to is replaced only when
// it is a regular file. Anything else fails, and nothing changes anywhere:
// in the program's folder, or in the folder the link leads to, where another
// program's stale temporary files stay too.
TEST(WriteFileAtomically, ThroughALinkReplacesOnlyARegularFile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& own, const fs::path& elsewhere)> make;
        bool replaces;
    };
    const bool root = ::geteuid() == 0;
    const std::vector<Case> cases = {
        {"a regular file in another folder",
         [](const fs::path& own, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "real.json", own / "x.json"); },
         true},
        {"a chain of links to a regular file",
         [](const fs::path& own, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere / "real.json", elsewhere / "hop.json");
             fs::create_symlink("../elsewhere/hop.json", own / "x.json");
         },
         true},
        {"a FIFO",
         [](const fs::path& own, const fs::path& elsewhere) {
             ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
             fs::create_symlink(elsewhere / "pipe", own / "x.json");
         },
         false},
        {"a folder",
         [](const fs::path& own, const fs::path& elsewhere) {
             fs::create_directory(elsewhere / "folder");
             fs::create_symlink(elsewhere / "folder", own / "x.json");
         },
         false},
        {"nothing",
         [](const fs::path& own, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "gone.json", own / "x.json"); },
         false},
        {"itself, by way of another link",
         [](const fs::path& own, const fs::path& elsewhere) {
             fs::create_symlink(own / "x.json", elsewhere / "loop.json");
             fs::create_symlink(elsewhere / "loop.json", own / "x.json");
         },
         false},
        {"no link but a FIFO of the file's name",
         [](const fs::path& own, const fs::path&) { ASSERT_EQ(::mkfifo((own / "x.json").c_str(), 0644), 0); }, false},
    };
    std::vector<Case> all = cases;
    if (root) {
        // A device node, which only the superuser can make (and, before, turn
        // into a regular file by a save).
        all.push_back({"a device",
                       [](const fs::path& own, const fs::path& elsewhere) {
                           ASSERT_EQ(::mknod((elsewhere / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                           fs::create_symlink(elsewhere / "null", own / "x.json");
                       },
                       false});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path own = dir / "program";
        const fs::path elsewhere = dir / "elsewhere";
        fs::create_directories(own);
        fs::create_directories(elsewhere);
        write_bytes(elsewhere / "real.json", "old");
        // Another program's stale temporary files beside the target.
        for (const char* name : {".real.json.swp", ".notes.json.zandrilo-tmp-AbC123", "real.json~"}) {
            write_bytes(elsewhere / name, "theirs");
            fs::last_write_time(elsewhere / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
        c.make(own, elsewhere);
        const auto own_before = snapshot(own);
        auto elsewhere_before = snapshot(elsewhere);

        EXPECT_EQ(write_file_atomically(own / "x.json", "new").ok(), c.replaces);
        EXPECT_EQ(snapshot(own), own_before);
        if (c.replaces) elsewhere_before["real.json"] = "file new";
        EXPECT_EQ(snapshot(elsewhere), elsewhere_before);
        // Flushing a file written unsynced never opens what is no regular file.
        EXPECT_EQ(sync_file(own / "x.json"), c.replaces);
    }
}

// Whoever saves, the file keeps its owner and group; the superuser may give
// a new file away, so its saves do.
TEST(WriteFileAtomically, TheSuperuserKeepsTheOwnerAndGroupOfTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    TempDir dir;
    const fs::path file = dir / "level1.json";
    write_bytes(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 4321, 8765), 0);
    ::chmod(file.c_str(), 02664);
    ASSERT_TRUE(write_file_atomically(file, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 02664u);
    EXPECT_EQ(read_bytes(file), "new");
}

// A new file is made only while its name is free: whatever has the name
// stays as it is, and no temporary file is left either way.
TEST(CreateFileAtomically, MakesANewFileOnlyWhileTheNameIsFree) {
    TempDir dir;
    EXPECT_EQ(create_file_atomically(dir / "level1.json", "first"), WriteOutcome::Written);
    EXPECT_EQ(read_bytes(dir / "level1.json"), "first");
    EXPECT_EQ(create_file_atomically(dir / "level1.json", "second"), WriteOutcome::Exists);
    fs::create_symlink("gone.json", dir / "dangling.json");
    EXPECT_EQ(create_file_atomically(dir / "dangling.json", "x"), WriteOutcome::Exists);
    fs::create_directory(dir / "folder.json");
    EXPECT_EQ(create_file_atomically(dir / "folder.json", "x"), WriteOutcome::Exists);
    EXPECT_EQ(create_file_atomically(dir / "missing" / "level2.json", "x"), WriteOutcome::Failed);
    EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"level1.json", "file first"},
                                                                          {"dangling.json", "link gone.json"},
                                                                          {"folder.json", "folder"}}));
    EXPECT_TRUE(fs::is_empty(dir / "folder.json"));
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string old_text = "{\n  \"name\": \"Keep me\"\n}";
    write_bytes(dir / "level1.json", old_text);
    fs::create_directory(dir / "folder.json");
    write_bytes(dir / "folder.json" / "inside", "x");
    const auto before = names_in(dir.path());

    // The target is a folder: the rename cannot replace it.
    EXPECT_FALSE(write_file_atomically(dir / "folder.json", "new"));
    EXPECT_EQ(read_bytes(dir / "folder.json" / "inside"), "x");
    // The folder of the target does not exist.
    EXPECT_FALSE(write_file_atomically(dir / "missing" / "level1.json", "new"));
    // The disk fills up halfway through the new text.
    {
        FileSizeLimit limit(8);
        EXPECT_FALSE(write_file_atomically(dir / "level1.json", std::string(4096, 'n')));
    }
    EXPECT_EQ(read_bytes(dir / "level1.json"), old_text);
    EXPECT_EQ(names_in(dir.path()), before);
    EXPECT_EQ(names_in(dir / "folder.json"), std::set<std::string>{"inside"});
}

// Whoever runs the program, the superuser too: a folder made read-only takes
// no new level and keeps its old ones as they are.
TEST(WriteFileAtomically, AReadOnlyFolderIsLeftAsItIs) {
    TempDir dir;
    const fs::path levels = dir / "levels";
    fs::create_directory(levels);
    const std::string old_text = "{\n  \"name\": \"Keep me\"\n}";
    write_bytes(levels / "level1.json", old_text);
    fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_FALSE(save_level(levels / "level1.json", *new_default_level(), NO_HISTORY));
    EXPECT_FALSE(save_level(levels / "level2.json", *new_default_level(), NO_HISTORY));
    fs::permissions(levels, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(read_bytes(levels / "level1.json"), old_text);
    EXPECT_EQ(names_in(levels), std::set<std::string>{"level1.json"});
}

TEST(SaveLevel, ReportsFailureAndKeepsTheOldLevel) {
    TempDir dir;
    auto level = new_default_level();
    ASSERT_TRUE(save_level(dir / "level1.json", *level, NO_HISTORY));
    const std::string saved = read_bytes(dir / "level1.json");

    ObjectList& objects = level->editable_objects();
    for (int i = 0; i < 100; ++i) objects.push_back("block", i, 9);
    {
        FileSizeLimit limit(saved.size());
        EXPECT_FALSE(save_level(dir / "level1.json", *level, NO_HISTORY));
    }
    EXPECT_EQ(read_bytes(dir / "level1.json"), saved);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level1.json"});
    EXPECT_FALSE(save_level(dir / "no_folder" / "level2.json", *level, NO_HISTORY));
}

}  // namespace
