// A level file named on the command line, wherever it lives: opened in the
// editor as the program opens it, or refused with the reason in the window.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "editor/level_editor.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"
#include "playtest/playtest.hpp"
#include "playtest/solver/solver.hpp"
#include "program/first_scene.hpp"
#include "storage/level/level_load_save.hpp"
#include "support/file_helpers.hpp"
#include "support/program_run.hpp"

namespace {

namespace fs = std::filesystem;
using namespace program_run;

// Opens a level through open_level_file, the way a file named at program start is opened, and
// looks at the scene that results.
class OpenFile : public ProgramRun {
protected:
    // Lies beside the levels folder, with spaces in its folder name. The constructor makes the
    // folder but not the file, so each test decides what is there.
    fs::path outside = dir / "sent to me" / "course.json";
    OpenFile() { fs::create_directories(outside.parent_path()); }

    void open(const LevelToOpen& level) { app().scene = open_level_file(app(), level); }
};

TEST_F(OpenFile, AFileOutsideTheLevelsFolderIsEditedInPlace) {
    // Compact text that differs from the program's indented form, so even a save without changes
    // would alter the bytes.
    const std::string text = R"({"name": "Sent", "objects": []})";
    write_file(outside, text);
    open({outside, false, std::nullopt});
    ASSERT_NE(scene_as<LevelEditor>(), nullptr);
    EXPECT_EQ(read_bytes(outside), text) << "opening writes nothing";
    // A block in cell (3, 9), then the window closes.
    ASSERT_TRUE(run("1 move 280 516\n2 down left\n3 up left\n"));
    // The run ends here, and the block must be in the file by then without any explicit save.
    EXPECT_FALSE(run("1 quit\n"));
    const LevelDataRef saved = load_level(outside);
    ASSERT_NE(saved->objects(), nullptr);
    EXPECT_EQ(saved->objects()->size(), 1u);
    EXPECT_TRUE(names_in(levels).empty()) << "nothing is written in the levels folder";
    // The exact set of names also catches a temporary file left behind by the save.
    EXPECT_EQ(names_in(outside.parent_path()), (std::set<std::string>{"course.json"}));
}

TEST_F(OpenFile, LeavingTheEditorGoesToTheLevelList) {
    write_file(outside, R"({"name": "Sent"})");
    open({outside, false, std::nullopt});
    press_key(keys::ESCAPE);
    EXPECT_NE(scene_as<LevelList>(), nullptr);
}

TEST_F(OpenFile, AFileThatIsNoLevelIsNamedOnTheTitleScreenAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all, nor its folder
        const char* says;
    } cases[] = {
        {"missing with its folder", "", ": cannot be read: No such file or directory"},
        {"damaged", "{\"name\": \"Half", ": is not a level file (it holds no JSON object)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(outside.parent_path());
        if (!c.text.empty()) write_file(outside, c.text);
        // Captures just the opening, so the message must be printed then and not in a later frame.
        testing::internal::CaptureStderr();
        open({outside, true, std::nullopt});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(outside.string() + c.says), std::string::npos) << said;
        ASSERT_NE(scene_as<MainMenu>(), nullptr);
        frame();
        EXPECT_TRUE(shows_sys_text(program(), outside.string() + c.says, 14, RED, WIDTH / 2, HEIGHT - 64));
        EXPECT_FALSE(run("1 quit\n"));
        // The quit above ended the program; starting again gives the next case a running one.
        start();
        if (c.text.empty()) {
            EXPECT_FALSE(fs::exists(outside));
        } else {
            EXPECT_EQ(read_bytes(outside), c.text);
        }
    }
}

TEST_F(OpenFile, APlaytestFromAColumnRestartsThereAndLeavesToTheEditor) {
    // Works on a copy, so the sample level in the checkout cannot be changed by the test.
    fs::copy_file(source_dir() / "levels" / "first_steps.json", outside);
    const LevelDataRef level = load_level(outside);
    ColumnStart start = start_at_column(*level, 20);
    ASSERT_TRUE(start.sim);
    // Kept apart from the running play-test as the state that a restart has to bring back.
    const PlayerState at = start.sim->player;
    open({outside, true, start.sim});
    Playtest* playtest = scene_as<Playtest>();
    ASSERT_NE(playtest, nullptr);
    EXPECT_EQ(playtest->sim().player.px, at.px);
    EXPECT_EQ(playtest->sim().player.py, at.py);
    // No input: the player dies somewhere ahead, and the restart puts it
    // back where it started.
    bool died = false;
    // Ends at the first frame in which the player is alive again after a death, or after 600
    // frames; the check below tells the two apart if no death came.
    for (int f = 0; f < 600 && !(died && !playtest->sim().player.dead); ++f) {
        frame();
        died = died || playtest->sim().player.dead;
    }
    ASSERT_TRUE(died);
    EXPECT_EQ(playtest->sim().player.px, at.px);
    EXPECT_EQ(playtest->sim().player.py, at.py);
    // Speed and mode are compared too, since a restart that restored just the position would play
    // on differently.
    EXPECT_EQ(playtest->sim().player.vy, at.vy);
    EXPECT_EQ(playtest->sim().player.gamemode, at.gamemode);
    // The play-test was opened directly, yet leaving it must lead to an editor that has not been
    // shown before.
    press_key(keys::ESCAPE);
    EXPECT_NE(scene_as<LevelEditor>(), nullptr);
}

}  // namespace
