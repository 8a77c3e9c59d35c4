/*
 * Checks how the program picks its folders from the layout around its binary, and how an installed
 * program fills the user's folder. Locating and preparing are separate steps:
 * locate_program_folders only answers with paths, and prepare_user_folder takes that answer and
 * touches the disk, returning an empty string or the reason it failed. The layout table covers the
 * first step with a fresh temporary folder for each case. The fixture tests cover the second on an
 * installed prefix with an empty home, and several of them run through stages that build on what
 * the stage before left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "storage/folders/program_folders.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// "@" in a case stands for the temporary folder the layout is made in.
struct LayoutCase {
    const char* label;
    bool assets_beside;     // prefix/bin/assets exists
    bool installed_data;    // prefix/share/games/zandrilo exists
    // Empty stands for a variable that is not set, here and in home.
    const char* xdg_data_home;
    const char* home;
    // Expected:
    const char* assets;
    const char* levels;
    const char* settings;
    // Beside its own assets the program has no separate samples, so these cases expect the levels
    // folder here.
    const char* samples;
    const char* history;
    // Follows the layout, not the outcome: it is true for an installed program even when no home
    // was found and error is true.
    bool in_user_folder;
    bool error;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failed case
// instead of the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }

// With a root of /tmp/t, "@/xdg" becomes /tmp/t/xdg. The strings are joined as text because the
// rest begins with a slash, and the path operator / would take it as absolute and drop the root.
// Text without "@" passes unchanged, so "xdg" stays a relative path, and empty text gives an empty
// path.
fs::path at(const fs::path& root, const std::string& p) {
    if (p.empty()) return {};
    return p[0] == '@' ? fs::path(root.string() + p.substr(1)) : fs::path(p);
}

class LocateTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LocateTest, ChoosesTheFoldersOfItsLayout) {
    const LayoutCase& c = GetParam();
    TempDir dir;
    const fs::path bin = dir / "prefix/bin";
    fs::create_directories(bin);
    if (c.assets_beside) fs::create_directories(bin / "assets");
    // Making assets makes the data folder above it too, which is what marks an installed layout.
    if (c.installed_data) fs::create_directories(dir / "prefix/share/games/zandrilo/assets");
    const fs::path root = dir.path();

    // The state folder is the same in each case, so the empty history path of the two cases
    // without a usable home comes from the missing home and not from a missing state folder.
    const ProgramFolders f = locate_program_folders(bin, {at(root, c.xdg_data_home), at(root, c.home), at(root, "@/state")});
    EXPECT_EQ(f.paths.assets, at(root, c.assets));
    EXPECT_EQ(f.paths.sprites, at(root, c.assets) / "sprites");
    EXPECT_EQ(f.paths.levels_dir, at(root, c.levels));
    EXPECT_EQ(f.paths.settings, at(root, c.settings));
    EXPECT_EQ(f.samples, at(root, c.samples));
    EXPECT_EQ(f.paths.history, at(root, c.history));
    EXPECT_EQ(f.in_user_folder, c.in_user_folder);
    EXPECT_EQ(!f.error.empty(), c.error) << f.error;
    // Deciding writes nothing.
    EXPECT_FALSE(fs::exists(dir / "xdg"));
    EXPECT_FALSE(fs::exists(dir / "home"));
    EXPECT_FALSE(fs::exists(dir / "state"));
}

// Each label becomes part of a test name, so labels must differ and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LocateTest,
    ::testing::Values(
        LayoutCase{"build_folder", true, false, "@/xdg", "@/home", "@/prefix/bin/assets", "@/prefix/bin/levels",
                   "@/prefix/bin/settings.json", "@/prefix/bin/levels", "@/state/zandrilo/history", false, false},
        LayoutCase{"assets_beside_win_over_an_install", true, true, "@/xdg", "@/home", "@/prefix/bin/assets",
                   "@/prefix/bin/levels", "@/prefix/bin/settings.json", "@/prefix/bin/levels", "@/state/zandrilo/history", false, false},
        LayoutCase{"installed_with_xdg", false, true, "@/xdg", "@/home", "@/prefix/share/games/zandrilo/assets",
                   "@/xdg/zandrilo/levels", "@/xdg/zandrilo/settings.json", "@/prefix/share/games/zandrilo/samples", "@/state/zandrilo/history", true,
                   false},
        LayoutCase{"installed_without_xdg", false, true, "", "@/home", "@/prefix/share/games/zandrilo/assets",
                   "@/home/.local/share/zandrilo/levels", "@/home/.local/share/zandrilo/settings.json",
                   "@/prefix/share/games/zandrilo/samples", "@/state/zandrilo/history", true, false},
        LayoutCase{"relative_xdg_is_ignored", false, true, "xdg", "@/home", "@/prefix/share/games/zandrilo/assets",
                   "@/home/.local/share/zandrilo/levels", "@/home/.local/share/zandrilo/settings.json",
                   "@/prefix/share/games/zandrilo/samples", "@/state/zandrilo/history", true, false},
        LayoutCase{"installed_without_any_home", false, true, "", "", "@/prefix/share/games/zandrilo/assets", "", "",
                   "@/prefix/share/games/zandrilo/samples", "", true, true},
        LayoutCase{"relative_home_is_no_home", false, true, "", "home", "@/prefix/share/games/zandrilo/assets", "", "",
                   "@/prefix/share/games/zandrilo/samples", "", true, true},
        LayoutCase{"neither_starts_beside_itself", false, false, "@/xdg", "@/home", "@/prefix/bin/assets",
                   "@/prefix/bin/levels", "@/prefix/bin/settings.json", "@/prefix/bin/levels", "@/state/zandrilo/history", false, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.label); });

// An installed layout in a temporary folder: the prefix with its data folder
// and sample levels, and an empty home.
class UserFolderTest : public ::testing::Test {
protected:
    // The members below have their values before this body runs. There is no assets folder in bin,
    // so the layout counts as installed, and notes.txt is there to show that only levels are
    // copied.
    UserFolderTest() {
        fs::create_directories(bin);
        fs::create_directories(data / "assets");
        fs::create_directories(data / "samples");
        for (const char* name : {"one.json", "two.json"}) write_bytes(data / "samples" / name, std::string("{\"name\": \"") + name + "\"}");
        write_bytes(data / "samples" / "notes.txt", "not a level");
        fs::create_directories(dir / "home");
    }

    // The empty first value leaves the home to decide, which leads to the path in user. Each call
    // locates anew, as a new start of the program would.
    ProgramFolders folders() const { return locate_program_folders(bin, {"", (dir / "home").string(), ""}); }

    // Sorted, because a directory iterator gives names in no set order. It throws when p does not
    // exist, so a check for an empty list also demands that the folder is there.
    std::vector<std::string> names_in(const fs::path& p) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(p)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay above the three paths: members are initialised in the order of their declaration,
    // and these are built from it.
    TempDir dir;
    fs::path bin = dir / "prefix/bin";
    fs::path data = dir / "prefix/share/games/zandrilo";
    fs::path user = dir / "home/.local/share/zandrilo";
};

TEST_F(UserFolderTest, TheFirstStartCopiesTheSampleLevelsAndNothingElse) {
    ASSERT_EQ(prepare_user_folder(folders()), "");
    EXPECT_EQ(names_in(user), (std::vector<std::string>{"levels"}));
    EXPECT_EQ(names_in(user / "levels"), (std::vector<std::string>{"one.json", "two.json"}));
    EXPECT_EQ(read_bytes(user / "levels/one.json"), read_bytes(data / "samples/one.json"));
}

TEST_F(UserFolderTest, ALevelsFolderThatExistsIsNeverFilledAgain) {
    ASSERT_EQ(prepare_user_folder(folders()), "");
    // One level is removed and the other changed, so both a refill and an overwrite would show.
    fs::remove(user / "levels/one.json");
    write_bytes(user / "levels/two.json", "{\"name\": \"mine now\"}");
    ASSERT_EQ(prepare_user_folder(folders()), "");
    EXPECT_EQ(names_in(user / "levels"), (std::vector<std::string>{"two.json"}));
    EXPECT_EQ(read_bytes(user / "levels/two.json"), "{\"name\": \"mine now\"}");

    // Even an empty one, or a link to a folder that has gone, stays as it is.
    fs::remove_all(user / "levels");
    // A plain exists() follows the link and reports nothing there, so code that asked only that
    // would take levels for missing and fill it.
    fs::create_directory_symlink(dir / "gone", user / "levels");
    ASSERT_EQ(prepare_user_folder(folders()), "");
    EXPECT_TRUE(fs::is_symlink(user / "levels"));
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST_F(UserFolderTest, ReadOnlySamplesBecomeTheUsersOwnToEdit) {
    fs::permissions(data / "samples/one.json", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(prepare_user_folder(folders()), "");
    // Looks at the permission bits instead of trying to write, since the superuser could write to
    // a read-only file anyway.
    EXPECT_NE(fs::status(user / "levels/one.json").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(UserFolderTest, AFailureIsReportedAndLeavesNoHalfFilledFolder) {
    // A copy cut short (here by a file size limit, as on a full disk): no
    // levels/ with some of the samples, and no staging folder either.
    write_bytes(data / "samples" / "three.json", std::string(64 * 1024, ' ') + "{}");
    std::string problem;
    {
        // three.json has 65,538 bytes and breaks the limit, while the other samples have about
        // twenty and fit, so some may already be copied when the failure comes. The block keeps
        // the limit to this one call.
        FileSizeLimit limit(4096);
        problem = prepare_user_folder(folders());
    }
    EXPECT_NE(problem.find("cannot copy"), std::string::npos) << problem;
    EXPECT_EQ(names_in(user), std::vector<std::string>{});
    fs::remove(data / "samples" / "three.json");

    // Samples that cannot be read: no levels/ at all, so the next start tries again.
    fs::remove_all(data / "samples");
    problem = prepare_user_folder(folders());
    EXPECT_NE(problem.find("sample levels"), std::string::npos) << problem;
    EXPECT_EQ(names_in(user), std::vector<std::string>{});

    // A file where the data folder should be: it cannot be made, even by root.
    fs::remove_all(dir / "home/.local");
    write_bytes(dir / "home/.local", "in the way");
    problem = prepare_user_folder(folders());
    EXPECT_NE(problem.find("cannot make"), std::string::npos) << problem;

    // No home at all: the reason comes back as it is.
    const ProgramFolders homeless = locate_program_folders(bin, {"", "", ""});
    EXPECT_EQ(prepare_user_folder(homeless), homeless.error);
}

TEST_F(UserFolderTest, AStartKilledWhileCopyingLeavesNothingForTheNextStart) {
    // What a start killed between copying and renaming leaves: a staging
    // folder, with or without the levels/ another start made meanwhile.
    const auto killed_start = [&] {
        // The inner folder means that clearing the leftovers has to go deeper than one level.
        fs::create_directories(user / ".levels-12345678/sub");
        write_bytes(user / ".levels-12345678/one.json", "{}");
    };
    fs::create_directories(user);
    write_bytes(user / ".levels-not-a-folder", "kept: only folders are staging");
    killed_start();
    ASSERT_EQ(prepare_user_folder(folders()), "");
    EXPECT_EQ(names_in(user), (std::vector<std::string>{".levels-not-a-folder", "levels"}));
    EXPECT_EQ(names_in(user / "levels"), (std::vector<std::string>{"one.json", "two.json"}));

    // Now levels exists and there is nothing to copy, yet the staging folder must still go.
    killed_start();
    ASSERT_EQ(prepare_user_folder(folders()), "");
    EXPECT_EQ(names_in(user), (std::vector<std::string>{".levels-not-a-folder", "levels"}));
}

TEST_F(UserFolderTest, OnlyAnInstalledProgramHasAFolderToPrepare) {
    // These folders are not in a user's folder, so preparing them succeeds without making
    // anything.
    const ProgramFolders own = folders_in(dir / "own");
    EXPECT_EQ(prepare_user_folder(own), "");
    EXPECT_FALSE(fs::exists(dir / "own"));
}

}  // namespace
