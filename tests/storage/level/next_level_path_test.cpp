/*
 * Fills temporary folders with file names and checks which level path comes next, then checks the
 * making of the levels folder. The numbering cases are one table run through a single
 * parameterized test, each in a folder of its own. Choosing a path must leave the disk as it was;
 * only ensure_levels_dir may create something.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "storage/level/level_load_save.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// The label becomes part of the test's name, so it has to be unique and made of letters, digits
// and underscores.
struct NumberingCase {
    const char* label;
    std::vector<std::string> names;
    const char* next;
};

class NextLevelPathTest : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(NextLevelPathTest, IsOneMoreThanTheLargestNumber) {
    TempDir dir;
    for (const auto& name : GetParam().names) std::ofstream(dir / name) << "{}";
    // Counted after the files are made and again after the call: a next_level_path that created
    // the file it names would raise the count by one.
    const auto before = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    EXPECT_EQ(next_level_path(dir.path()), dir / GetParam().next);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), before);
}

// The text between "level" and ".json" is read as a signed whole number: level1_000 is 1000, beats
// 12 and gives level1001. Negatives count too, so -3 beats -12 and gives level-2, not level1. The
// huge cases do not fit in 64 bits, so a fixed-width integer would fail them.
INSTANTIATE_TEST_SUITE_P(
    Folders, NextLevelPathTest,
    ::testing::Values(
        NumberingCase{"empty", {}, "level1.json"},
        NumberingCase{"gap_not_filled", {"level1.json", "level3.json", "level10.json"}, "level11.json"},
        NumberingCase{"not_numbers", {"levelx.json", "level.json", "notes.json"}, "level1.json"},
        NumberingCase{"leading_zeros", {"level007.json"}, "level8.json"},
        NumberingCase{"word_twice", {"levellevel4.json"}, "level5.json"},
        NumberingCase{"negative", {"level-3.json"}, "level-2.json"},
        NumberingCase{"negatives_compare", {"level-3.json", "level-12.json"}, "level-2.json"},
        NumberingCase{"minus_one", {"level-1.json"}, "level0.json"},
        NumberingCase{"minus_zero", {"level-0.json"}, "level1.json"},
        NumberingCase{"plus_sign", {"level+5.json"}, "level6.json"},
        NumberingCase{"white_space", {"level 5 .json", "level\t7.json"}, "level8.json"},
        NumberingCase{"underscore", {"level1_000.json", "level12.json"}, "level1001.json"},
        NumberingCase{"bad_underscores", {"level1__0.json", "level_1.json", "level1_.json", "level- 4.json"}, "level1.json"},
        NumberingCase{"case_and_ending", {"Level9.json", "level9.JSON", "level9.json.bak", "xlevel9.json"}, "level1.json"},
        NumberingCase{"ending_twice", {"level2.json.json"}, "level3.json"},
        NumberingCase{"other_names_listed", {"level2.json", "my level.json", "readme.txt"}, "level3.json"},
        NumberingCase{"huge", {"level99999999999999999999.json"}, "level100000000000000000000.json"},
        NumberingCase{"huge_negative", {"level-100000000000000000000.json"}, "level-99999999999999999999.json"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NextLevelPath, MissingFolderGivesLevelOneAndCreatesNothing) {
    TempDir dir;
    EXPECT_EQ(next_level_path(dir / "levels"), dir / "levels" / "level1.json");
    EXPECT_FALSE(fs::exists(dir / "levels"));
}

TEST(EnsureLevelsDir, CreatesTheFolderOnlyWhenMissing) {
    TempDir dir;
    ASSERT_TRUE(ensure_levels_dir(dir / "levels"));
    // Still being there after the second call proves that an existing folder is left with its
    // content: 4 leads to level5.
    std::ofstream(dir / "levels" / "level4.json") << "{}";
    ASSERT_TRUE(ensure_levels_dir(dir / "levels"));
    EXPECT_EQ(next_level_path(dir / "levels"), dir / "levels" / "level5.json");

    // A regular file already has the name, so no folder can be had there and the call has to
    // report it.
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(ensure_levels_dir(dir / "file"));
}

}  // namespace
