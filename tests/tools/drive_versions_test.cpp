// Earlier versions and deleted levels got back from inside the program, as
// a user does it: Ctrl+H in the editor and on the level list.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/level_cells.hpp"
#include "support/tool_run.hpp"

namespace {

using level_cells::ObjectCell;

// The title's Editor, the editor menu's Create: the level list.
constexpr const char* TO_LEVEL_LIST = "1 move 550 420\n2 down left\n3 up left\n4 move 550 360\n5 down left\n6 up left\n";

class VersionsDrive : public tool_run::BaseFolderTest {
protected:
    tool_run::Result drive(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{write("s.txt", script), "--base", base};
        args.insert(args.end(), extra.begin(), extra.end());
        return run("drive", args);
    }
    // Writes a level "First" with one spike at `level` and deletes it on the
    // level list: its card, Delete and Delete again.
    void delete_a_level(const std::string& level) {
        std::ofstream(level) << level_cells::level_text({{"spike", 7, 9}}, "First");
        const auto del = drive(std::string(TO_LEVEL_LIST) +
                               "7 move 640 205\n8 down left\n9 up left\n10 move 730 440\n11 down left\n12 up left\n"
                               "13 down left\n14 up left\n");
        ASSERT_EQ(del.status, 0) << del.err;
        ASSERT_FALSE(std::filesystem::exists(level));
    }
};

TEST_F(VersionsDrive, AVersionChosenFromTheListBecomesTheLevelAndTheNextSaveWritesIt) {
    const std::string level = base + "/levels/level1.json";
    std::ofstream(level) << level_cells::level_text({{"block", 3, 9}});
    // A block at (5, 9) saved; then Ctrl+H, the newest version (the level
    // before that save) chosen with a click, and saved.
    const auto r = drive("1 move 370 516\n2 down left\n3 up left\n4 hold ctrl\n5 key s\n6 release ctrl\n"
                         "7 hold ctrl\n8 key h\n9 release ctrl\n10 move 640 175\n11 down left\n12 up left\n"
                         "13 hold ctrl\n14 key s\n15 release ctrl\n",
                         {"--open", level});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<ObjectCell> earlier{{"block", 3, 9}};
    EXPECT_EQ(level_cells::read(level), earlier);
    // What the file held before (both blocks) is kept as the newest version.
    const auto h = run("history", {level, "--base", base});
    ASSERT_EQ(h.status, 0) << h.err;
    ASSERT_FALSE(h.lines.empty());
    EXPECT_NE(h.lines.back().find("2 objects"), std::string::npos) << h.out;
}

TEST_F(VersionsDrive, ChoosingAVersionAndLeavingTheListAloneChangeNothingUntilChosen) {
    const std::string level = base + "/levels/level1.json";
    std::ofstream(level) << level_cells::level_text({{"block", 3, 9}});
    // Ctrl+H, Escape closes the list (and does not leave the editor), Ctrl+S.
    const auto r = drive("1 hold ctrl\n2 key h\n3 release ctrl\n4 key Escape\n5 hold ctrl\n6 key s\n"
                         "7 release ctrl\n",
                         {"--open", level, "--frames", "9", "--shot", "9:" + path("editor.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<ObjectCell> same{{"block", 3, 9}};
    EXPECT_EQ(level_cells::read(level), same);
}

TEST_F(VersionsDrive, ADeletedLevelComesBackUnderAFreeNameWhenItsOwnIsTaken) {
    const std::string level = base + "/levels/a.json";
    ASSERT_NO_FATAL_FAILURE(delete_a_level(level));
    // Another level takes the name meanwhile.
    std::ofstream(level) << level_cells::level_text({{"block", 1, 9}}, "Second");
    const auto back = drive(std::string(TO_LEVEL_LIST) +
                            "7 hold ctrl\n8 key h\n9 release ctrl\n10 move 640 175\n11 down left\n12 up left\n");
    ASSERT_EQ(back.status, 0) << back.err;
    const std::vector<ObjectCell> second{{"block", 1, 9}}, first{{"spike", 7, 9}};
    EXPECT_EQ(level_cells::read(level), second);
    EXPECT_EQ(level_cells::read(base + "/levels/a-2.json"), first);
}

TEST_F(VersionsDrive, ARestoreThatCannotWriteSaysWhyAndKeepsTheDeletedLevel) {
    const std::string level = base + "/levels/a.json";
    ASSERT_NO_FATAL_FAILURE(delete_a_level(level));
    // A file stands where the levels folder was: nothing can be written in it.
    std::filesystem::remove_all(base + "/levels");
    std::ofstream(base + "/levels") << "not a folder";
    const std::string choose = std::string(TO_LEVEL_LIST) +
                               "7 hold ctrl\n8 key h\n9 release ctrl\n10 move 640 175\n11 down left\n12 up left\n";
    const auto failed = drive(choose + "13 move 640 100\n",
                              {"--frames", "14", "--shot", "6:" + path("before.png"), "--shot", "14:" + path("after.png")});
    ASSERT_EQ(failed.status, 0) << failed.err;
    EXPECT_NE(failed.err.find("a.json was not restored: "), std::string::npos) << failed.err;
    // The list shows why: the picture differs from the list before Ctrl+H.
    EXPECT_NE(read_bytes(path("before.png")), read_bytes(path("after.png")));
    EXPECT_EQ(read_bytes(base + "/levels"), "not a folder");
    // The deleted level is still kept: with the folder back, it comes back.
    std::filesystem::remove(base + "/levels");
    std::filesystem::create_directory(base + "/levels");
    const auto back = drive(choose);
    ASSERT_EQ(back.status, 0) << back.err;
    const std::vector<ObjectCell> first{{"spike", 7, 9}};
    EXPECT_EQ(level_cells::read(level), first);
}

}  // namespace
