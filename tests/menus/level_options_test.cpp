/*
 * Drives the options screen of one level, opened by clicking its card in the list. A name can
 * differ in three places, the name box, the open document and the file, and the tests check when
 * it passes from one to the next: Return, Escape while editing and Edit store it, while a click
 * elsewhere leaves it in the box. Other tests change or remove the file behind the screen's back,
 * or make a write fail. The delete tests follow a level into the history and back out of it.
 */
#include <filesystem>
#include <vector>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/text_field.hpp"
#include "editor/level_editor.hpp"
#include "support/program_run.hpp"
#include "support/tool_run.hpp"
#include "menus/level_options.hpp"
#include "menus/level_list.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/history/history_folder.hpp"
#include "storage/history/level_history.hpp"

namespace {

// Probe areas: the Delete label under its button and the line under the name box.
constexpr Rect DELETE_LABEL{600, 506, 260, 26};
// The name box ends at y 292, so this starts 8 pixels below it. It ends at 322, where the next
// area begins, so the two messages are never counted together.
constexpr Rect UNDER_NAME_BOX{370, 300, 300, 22};
// The lines between the name box and the buttons that say why a delete was refused.
constexpr Rect DELETE_PROBLEM{340, 322, 600, 40};

// The level files must be written before open_options, which makes a new list, and so a new
// screen, on each call.
class Options : public ProgramRun {
protected:
    // The list is shown and the card of `name` clicked; entry is that card's entry.
    LevelOptions& open_options(const std::string& name) {
        app().scene = std::make_shared<LevelList>(app());
        frame();
        // The click replaces the list, so its entries are held here.
        const auto entries = scene_as<LevelList>()->levels();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->filename == name) {
                entry = entries[i];
                // A new list starts at scroll 0, so the card's place follows from its index alone.
                const Rect r = LevelList::card_rect(static_cast<int>(i), 0);
                click_at(r.centerx(), r.centery());
                break;
            }
        // If no card has that name nothing was clicked, the list is still the scene and the check
        // below fails.
        LevelOptions* menu = scene_as<LevelOptions>();
        EXPECT_NE(menu, nullptr) << name;
        return *menu;
    }
    // The name as a freshly read list shows it on the card of `name`.
    std::string listed_name(const std::string& name) {
        // Scans the folder again, so it tells what is on disk and not what an open screen holds.
        for (const auto& e : LevelList::scan(levels, NO_HISTORY))
            if (e->filename == name) return e->summary.name;
        return "(not listed)";
    }
    std::string stored_name(const std::string& name) { return level_name_text(*load_level(levels / name)); }

    // These points are the middles of the name box, the edit button and the delete button; the
    // panel point, y 340, lies in the free space between the box, which ends at 292, and the
    // buttons, which start at 376.
    void click_name_box() { click_at(640, 266); }
    void click_panel() { click_at(640, 340); }
    void click_edit() { click_at(550, 440); }
    void click_delete() { click_at(730, 440); }
    void backspaces(int n) {
        for (int i = 0; i < n; ++i) press_key(keys::BACKSPACE);
    }

    // Held here so that a test can look at the level's document in memory after the list is gone.
    std::shared_ptr<LevelEntry> entry;
};

TEST_F(Options, ReturnStoresAndSavesTheTypedNameAndTheScreenStays) {
    write_level("level1.json", R"({"name": "Old", "extra": [1]})");
    LevelOptions& menu = open_options("level1.json");
    EXPECT_EQ(menu.name_box().text(), "Old");
    click_name_box();
    EXPECT_TRUE(menu.name_box().editing());
    backspaces(3);
    type_text("Caf\xc3\xa9 \xe2\x98\x83");
    // The typed tab does not end up in the name, as the list's text at the end shows.
    type_text("\t");
    // The keypad's Enter stores nothing; only Return does.
    press_key(keys::KP_ENTER);
    EXPECT_EQ(stored_name("level1.json"), "Old");
    press_key(keys::RETURN);
    EXPECT_EQ(scene_as<LevelOptions>(), &menu);
    EXPECT_FALSE(menu.name_box().editing());
    EXPECT_FALSE(menu.save_failed());
    const std::string text = read_bytes(levels / "level1.json");
    EXPECT_NE(text.find("\"name\": \"Caf\\u00e9 \\u2603\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"extra\""), std::string::npos);
    press_key(keys::ESCAPE);
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    EXPECT_EQ(listed_name("level1.json"), "Caf\xc3\xa9 \xe2\x98\x83");
}

TEST_F(Options, EscapeWhileEditingSavesAndOnlyASecondEscapeLeaves) {
    write_level("a.json", R"({"name": "A"})");
    LevelOptions& menu = open_options("a.json");
    click_name_box();
    type_text("b");
    // While editing, Escape stores the name and ends the edit as Return does, so the screen stays.
    press_key(keys::ESCAPE);
    EXPECT_EQ(scene_as<LevelOptions>(), &menu);
    EXPECT_EQ(stored_name("a.json"), "Ab");
    press_key(keys::ESCAPE);
    EXPECT_NE(scene_as<LevelList>(), nullptr);
}

TEST_F(Options, ANameTakesThirtyTwoCharactersAndALongerOneFromTheFileStaysWhole) {
    write_level("a.json", R"({"name": ""})");
    write_level("b.json", R"({"name": ")" + std::string(40, 'x') + R"("})");
    LevelOptions& menu = open_options("a.json");
    click_name_box();
    // The limit counts characters, not bytes: twenty accented letters take 40 bytes but only 20
    // places, so 12 of the 20 z's still fit.
    for (int i = 0; i < 20; ++i) type_text("\xc3\xa9");
    for (int i = 0; i < 20; ++i) type_text("z");
    std::string twenty_e;
    for (int i = 0; i < 20; ++i) twenty_e += "\xc3\xa9";
    EXPECT_EQ(menu.name_box().text(), twenty_e + std::string(12, 'z'));
    // Removing one character frees one place, which the q takes.
    backspaces(1);
    type_text("q");
    press_key(keys::RETURN);
    EXPECT_EQ(code_point_count(stored_name("a.json")), 32u);
    EXPECT_TRUE(stored_name("a.json").ends_with("zq"));

    LevelOptions& other = open_options("b.json");
    click_name_box();
    // The 40 characters from the file are already over the limit, so the y is refused but nothing
    // is cut. Nine backspaces leave 31; the first y then makes 32 and the second is refused.
    type_text("y");
    EXPECT_EQ(other.name_box().text(), std::string(40, 'x'));
    backspaces(9);
    type_text("y");
    type_text("y");
    EXPECT_EQ(other.name_box().text(), std::string(31, 'x') + "y");
}

TEST_F(Options, TypedTextReachesTheFileOnlyAtASavePoint) {
    write_level("a.json", R"({"name": "A"})");
    // Click outside the panel: nothing stored.
    open_options("a.json");
    click_name_box();
    type_text("1");
    // The panel starts at x 340, so this click is outside it and goes back to the list.
    click_at(200, 200);
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    EXPECT_EQ(listed_name("a.json"), "A");

    // A click elsewhere in the panel ends editing without storing; Escape then leaves.
    LevelOptions& menu = open_options("a.json");
    click_name_box();
    type_text("2");
    click_panel();
    EXPECT_FALSE(menu.name_box().editing());
    EXPECT_EQ(menu.name_box().text(), "A2");
    // The box already reads A2, but the document in memory has not been touched either.
    EXPECT_EQ(level_name_text(entry->level()->document()), "A");
    press_key(keys::ESCAPE);
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    EXPECT_EQ(listed_name("a.json"), "A");

    // The same, then Edit: stored in the very document and saved.
    open_options("a.json");
    click_name_box();
    type_text("3");
    click_panel();
    // Taken before the click, so the check below looks at the document the card had from the start
    // and not at one loaded again.
    const OpenLevelRef doc = entry->level();
    click_edit();
    ASSERT_NE(scene_as<LevelEditor>(), nullptr);
    EXPECT_EQ(level_name_text(doc->document()), "A3");
    EXPECT_EQ(stored_name("a.json"), "A3");
}

TEST_F(Options, EditRewritesTheFileInTheProgramsFormEvenWhenNothingChanged) {
    write_level("a.json", R"({"name":"A","objects":[{"id":"block","gx":1,"gy":9}]})");
    open_options("a.json");
    click_edit();
    ASSERT_NE(scene_as<LevelEditor>(), nullptr);
    // The file is laid out with two-space indents, and the settings it lacked are added with their
    // default values after its own members.
    EXPECT_EQ(read_bytes(levels / "a.json"), "{\n  \"name\": \"A\",\n  \"objects\": [\n    {\n      \"id\": \"block\",\n"
                                       "      \"gx\": 1,\n      \"gy\": 9\n    }\n  ],\n  \"settings\": {\n"
                                       "    \"speed\": 1,\n    \"bg_color\": [\n      50,\n      50,\n      80\n"
                                       "    ]\n  }\n}");
}

TEST_F(Options, ANameThatIsNoTextIsShownAsItsJsonTextAndBecomesTextWhenStored) {
    write_level("a.json", R"({"name": [1, "x"], "objects": 7})");
    LevelOptions& menu = open_options("a.json");
    EXPECT_EQ(menu.name_box().text(), "[1,\"x\"]");
    click_edit();
    // This is equal only to a JSON string with that text, so the array has been replaced.
    EXPECT_EQ(*load_level(levels / "a.json")->member("name"), "[1,\"x\"]");
}

TEST_F(Options, AnEmptiedNameIsSavedEmpty) {
    write_level("a.json", R"({"name": "Ab"})");
    LevelOptions& menu = open_options("a.json");
    click_name_box();
    // The name has two letters, so the third backspace meets an empty box and does nothing.
    backspaces(3);
    EXPECT_EQ(menu.name_box().text(), "");
    press_key(keys::RETURN);
    EXPECT_EQ(*load_level(levels / "a.json")->member("name"), "");
}

TEST_F(Options, DeleteNeedsASecondClickAndTheNameBoxOrPanelDisarmsIt) {
    use_shipped_font();
    write_level("a.json", "{}");
    write_level("b.json", "{}");
    LevelOptions& menu = open_options("a.json");
    // The red label is the sign of an armed delete, so an unarmed one has no red here.
    EXPECT_EQ(count_near(DELETE_LABEL, RED, 20), 0);
    click_delete();
    EXPECT_TRUE(menu.confirm_delete());
    EXPECT_GT(count_near(DELETE_LABEL, RED, 20), 30);
    // Return neither confirms the delete nor calls it off.
    press_key(keys::RETURN);
    EXPECT_TRUE(menu.confirm_delete());
    click_name_box();
    EXPECT_FALSE(menu.confirm_delete());
    EXPECT_EQ(count_near(DELETE_LABEL, RED, 20), 0);

    // Armed while editing: typing still goes to the name.
    click_delete();
    EXPECT_TRUE(menu.confirm_delete());
    EXPECT_TRUE(menu.name_box().editing());
    type_text("k");
    // The file has no name, so the box began with Unnamed and the k went to its end.
    EXPECT_EQ(menu.name_box().text(), "Unnamedk");
    click_panel();
    EXPECT_FALSE(menu.confirm_delete());
    // The panel click disarmed the delete, so this click only arms it again and the file must
    // still be there; the next one removes it.
    click_delete();
    EXPECT_TRUE(std::filesystem::exists(levels / "a.json"));
    click_delete();
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(levels / "a.json"));
    EXPECT_EQ(scene_as<LevelList>()->levels().size(), 1u);
    EXPECT_EQ(scene_as<LevelList>()->levels()[0]->filename, "b.json");
}

TEST_F(Options, AFolderNamedLikeALevelStaysAndItsFailedWritesAreShown) {
    use_shipped_font();
    // A folder in the file's place makes each write to that name fail. The file inside it shows at
    // the end that nothing in the folder was touched.
    std::filesystem::create_directory(levels / "x.json");
    std::ofstream(levels / "x.json" / "inside.txt") << "kept";
    LevelOptions& menu = open_options("x.json");
    EXPECT_EQ(menu.name_box().text(), "Unnamed");

    click_name_box();
    type_text("!");
    press_key(keys::RETURN);
    EXPECT_TRUE(menu.save_failed());
    // The failed save does not take back the typed text.
    EXPECT_EQ(menu.name_box().text(), "Unnamed!");
    EXPECT_GT(count_near(UNDER_NAME_BOX, RED, 20), 30);
    EXPECT_TRUE(std::filesystem::is_directory(levels / "x.json"));

    click_delete();
    click_delete();
    // The second click returns to the list, which still shows the folder as a card.
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(levels / "x.json"));
    EXPECT_EQ(scene_as<LevelList>()->levels().size(), 1u);

    open_options("x.json");
    // Edit opens the editor even though the write it makes first cannot succeed here.
    click_edit();
    EXPECT_NE(scene_as<LevelEditor>(), nullptr);
    EXPECT_EQ(read_bytes(levels / "x.json" / "inside.txt"), "kept");
}

TEST_F(Options, ASuccessfulWriteShowsNoFailure) {
    use_shipped_font();
    write_level("a.json", "{}");
    LevelOptions& menu = open_options("a.json");
    click_name_box();
    // Return stores even an unchanged name, so a write does take place.
    press_key(keys::RETURN);
    EXPECT_FALSE(menu.save_failed());
    EXPECT_EQ(count_near(UNDER_NAME_BOX, RED, 20), 0);
}

TEST_F(Options, AWriteTakesTheFileAsAnotherProgramLeftItMeanwhile) {
    struct Case {
        const char* what;
        const char* typed;  // typed into the name box before Edit, or nullptr
        const char* name;   // the name the file holds after Edit
    } cases[] = {
        {"an untouched box takes the new name", nullptr, "Renamed outside"},
        {"a name typed here still wins", "Mine", "Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a fresh file and a fresh screen, so the name stored by the row
        // before has no effect.
        write_level("a.json", R"({"name": "A"})");
        LevelOptions& menu = open_options("a.json");
        if (c.typed) {
            click_name_box();
            backspaces(1);
            type_text(c.typed);
            click_panel();
        }
        // Written after the screen was opened, as another program would do it. The file now has a
        // new name and an object that the open screen has not seen.
        write_level("a.json", R"({"name": "Renamed outside", "objects": [{"id": "block", "gx": 2, "gy": 9}]})");
        EXPECT_FALSE(menu.level_gone());
        click_edit();
        ASSERT_NE(scene_as<LevelEditor>(), nullptr);
        EXPECT_EQ(stored_name("a.json"), c.name);
        // The object from outside is kept in both rows, so a name typed here replaces the name
        // alone and not the rest of the file.
        EXPECT_NE(read_bytes(levels / "a.json").find("\"gx\": 2"), std::string::npos);
    }
}

TEST_F(Options, ALevelDeletedMeanwhileIsSaidToBeGoneAndNotWrittenBack) {
    use_shipped_font();
    write_level("a.json", R"({"name": "A"})");
    LevelOptions& menu = open_options("a.json");
    std::filesystem::remove(levels / "a.json");
    click_edit();
    // Edit would normally change to the editor; with the file gone the screen stays to show the
    // message.
    EXPECT_EQ(scene_as<LevelOptions>(), &menu);
    EXPECT_TRUE(menu.level_gone());
    EXPECT_FALSE(std::filesystem::exists(levels / "a.json"));
    EXPECT_GT(count_near(UNDER_NAME_BOX, RED, 20), 30);

    // Nor does a name stored at the end of an edit bring it back.
    click_name_box();
    type_text("b");
    press_key(keys::RETURN);
    EXPECT_FALSE(std::filesystem::exists(levels / "a.json"));
    // Return has already ended the edit, so a single Escape leaves.
    press_key(keys::ESCAPE);
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    EXPECT_TRUE(scene_as<LevelList>()->levels().empty());
}

TEST_F(Options, ADeletedLevelKeepsItsLastStateInTheHistory) {
    const std::string text = R"({"name": "Gone soon", "objects": []})";
    write_level("a.json", text);
    open_options("a.json");
    click_delete();
    click_delete();
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(levels / "a.json"));
    const std::vector<DeletedLevel> gone = deleted_levels(app().res.paths.history);
    ASSERT_EQ(gone.size(), 1u);
    // The history names a level by its resolved folder, so the expected path is resolved too; the
    // two could differ if the folder were reached through a link.
    EXPECT_EQ(gone[0].level, std::filesystem::weakly_canonical(levels) / "a.json");
    // The kept version is the file byte for byte, not the level rewritten in the program's form.
    EXPECT_EQ(read_bytes(gone[0].newest.file), text);
    EXPECT_EQ(restore_version(app().res.paths.history, levels / "a.json", gone[0].newest.number, false).problem, "");
    EXPECT_EQ(read_bytes(levels / "a.json"), text);
    // Once restored, the level no longer counts as deleted.
    EXPECT_TRUE(deleted_levels(app().res.paths.history).empty());
}

// A level goes only once its last state is kept: when the history cannot
// take it, the file stays and the screen says why.
TEST_F(Options, ADeleteThatCannotKeepTheLevelLeavesItAndSaysWhy) {
    const std::string text = R"({"name": "Stays", "objects": []})";
    const std::filesystem::path history = dir / "history";
    struct Case {
        const char* what;
        std::filesystem::path file;  // a file where a folder of the history goes
    };
    // The rows block the history at two depths: its top folder, and the folder inside it that
    // belongs to this level.
    const std::vector<Case> cases = {
        {"the history folder", history},
        {"the level's own folder", history_folder::live_folder(history, levels / "a.json")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before put there, so only one place is blocked at a time. The
        // parents are then made, which leaves the file itself as the only obstacle.
        std::filesystem::remove_all(history);
        std::filesystem::create_directories(c.file.parent_path());
        write_bytes(c.file, "not a folder");
        write_level("a.json", text);
        LevelOptions& menu = open_options("a.json");
        click_delete();
        click_delete();
        ASSERT_EQ(scene_as<LevelOptions>(), &menu);
        // This is the system's own error text for a path that runs through a plain file.
        EXPECT_NE(menu.delete_problem().find("Not a directory"), std::string::npos) << menu.delete_problem();
        EXPECT_EQ(read_bytes(levels / "a.json"), text);
        EXPECT_GT(count_near(DELETE_PROBLEM, RED, 20), 30);
    }
}

// Deleting the newest level and making a new one gives the new level the
// same file name; the deleted level's versions stay its own all the same.
TEST_F(Options, ADeletedLevelsVersionsStayApartFromANewLevelOfItsName) {
    write_level("level1.json", R"({"name": "One", "objects": []})");
    write_level("level2.json", R"({"name": "Two", "objects": []})");
    open_options("level2.json");
    click_name_box();
    // This rename adds a second state to the level's history, so two versions are expected below,
    // the last of them equal to the bytes read here.
    type_text("x");
    press_key(keys::RETURN);
    const std::string last = read_bytes(levels / "level2.json");
    click_delete();
    click_delete();
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    // With level2 deleted the highest number left is 1, so the new level is called level2 again.
    click_at(1194, 30);
    ASSERT_NE(scene_as<LevelEditor>(), nullptr);
    ASSERT_TRUE(std::filesystem::exists(levels / "level2.json"));
    // 22 renames of the new level, each a write that keeps a version.
    LevelOptions& renaming = open_options("level2.json");
    // Each round adds one letter, from a to v, so the name differs each time.
    for (int i = 0; i < 22; ++i) {
        click_name_box();
        type_text(std::string(1, static_cast<char>('a' + i)));
        press_key(keys::RETURN);
        ASSERT_FALSE(renaming.save_failed());
    }

    const std::vector<DeletedLevel> gone = deleted_levels(app().res.paths.history);
    ASSERT_EQ(gone.size(), 1u);
    // A living level has this file name now, so the deleted one is told apart by its id, which the
    // calls below use.
    EXPECT_TRUE(gone[0].name_taken);
    EXPECT_EQ(gone[0].level, std::filesystem::weakly_canonical(levels) / "level2.json");
    const std::vector<LevelVersion> versions = deleted_level_versions(app().res.paths.history, gone[0].id);
    // If both levels shared one history, the writes of the new one would show up in this count.
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(read_bytes(versions[1].file), last);

    // Put back through the tool: not over the new level that has its name,
    // but beside it.
    tool_run::Result r = tool_run::run_tool(
        "", "history", {gone[0].id, "--restore", "2", "--base", dir.path().string()}, dir / "stderr.txt");
    // Without a target the tool would have to write over the new level, so it refuses, names the
    // option to use and leaves level2.json as it is. Version 2 is versions[1], as the numbers
    // start at 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--to FILE"), std::string::npos) << r.err;
    EXPECT_NE(read_bytes(levels / "level2.json"), last);
    r = tool_run::run_tool("", "history",
                           {gone[0].id, "--restore", "2", "--to", (levels / "restored.json").string(), "--base",
                            dir.path().string()},
                           dir / "stderr.txt");
    // With a free name given, the same version is written there in full.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(levels / "restored.json"), last);
}

}  // namespace
