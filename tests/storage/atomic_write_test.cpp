/*
 * Checks that write_file_atomically and save_level either put the whole new text in place or fail
 * and leave the old file as it was. Each test works in its own TempDir and sets up a case such as
 * a symbolic link, a read-only folder or a size limit. File contents and folder listings are
 * compared afterwards, so a forgotten temporary file shows up as an extra name.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "storage/json_text.hpp"
#include "storage/level_file.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// A set, because directory_iterator gives no fixed order. Subfolders are listed by name but not
// entered.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    // The old text is longer, so writing over it in place without truncating would leave its tail
    // behind.
    write_bytes(dir / "level1.json", "old content that is longer than the new one");
    write_bytes(dir / "other.json", "x");
    ASSERT_TRUE(write_file_atomically(dir / "level1.json", "new"));
    EXPECT_EQ(read_bytes(dir / "level1.json"), "new");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"level1.json", "other.json"}));

    // Empty text is valid content and must still create the file.
    ASSERT_TRUE(write_file_atomically(dir / "fresh.json", ""));
    EXPECT_TRUE(fs::is_regular_file(dir / "fresh.json"));
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"fresh.json", "level1.json", "other.json"}));
}

TEST(WriteFileAtomically, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    write_bytes(dir / "level1.json", "old");
    // This is mode 0640, not the 0644 or 0600 a new file commonly gets, so a replacement that
    // ignores the old mode is noticed.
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
    // A rename onto the link's own path would turn it into a regular file; the write has to reach
    // the file behind it.
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(read_bytes(dir / "real" / "level1.json"), "new");
    EXPECT_EQ(names_in(dir / "real"), std::set<std::string>{"level1.json"});
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string old_text = "{\n  \"name\": \"Keep me\"\n}";
    write_bytes(dir / "level1.json", old_text);
    fs::create_directory(dir / "folder.json");
    // A file inside keeps the folder from being empty and shows afterwards that its content was
    // not touched.
    write_bytes(dir / "folder.json" / "inside", "x");
    const auto before = names_in(dir.path());

    // The target is a folder: the rename cannot replace it.
    EXPECT_FALSE(write_file_atomically(dir / "folder.json", "new"));
    EXPECT_EQ(read_bytes(dir / "folder.json" / "inside"), "x");
    // The folder of the target does not exist.
    EXPECT_FALSE(write_file_atomically(dir / "missing" / "level1.json", "new"));
    // The disk fills up halfway through the new text.
    {
        // 8 bytes against a text of 4096, so the write cannot finish. The block keeps the limit to
        // this one call.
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
    // Mode 0555: listing and entering the folder stay allowed, while adding, renaming or removing
    // entries does not.
    fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_FALSE(save_level(levels / "level1.json", *new_default_level()));
    EXPECT_FALSE(save_level(levels / "level2.json", *new_default_level()));
    // Write permission has to come back, or an ordinary user could not remove the file in this
    // folder at cleanup.
    fs::permissions(levels, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(read_bytes(levels / "level1.json"), old_text);
    EXPECT_EQ(names_in(levels), std::set<std::string>{"level1.json"});
}

TEST(SaveLevel, ReportsFailureAndKeepsTheOldLevel) {
    TempDir dir;
    auto level = new_default_level();
    ASSERT_TRUE(save_level(dir / "level1.json", *level));
    const std::string saved = read_bytes(dir / "level1.json");

    ObjectList& objects = level->editable_objects();
    for (int i = 0; i < 100; ++i) objects.push_back("block", i, 9);
    {
        // The limit is the size of the old text, too little for the same level with 100 more
        // blocks, so the save fails.
        FileSizeLimit limit(saved.size());
        EXPECT_FALSE(save_level(dir / "level1.json", *level));
    }
    EXPECT_EQ(read_bytes(dir / "level1.json"), saved);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"level1.json"});
    EXPECT_FALSE(save_level(dir / "no_folder" / "level2.json", *level));
}

}  // namespace
