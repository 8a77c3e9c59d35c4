#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/level_settings.hpp"
#include "editor_support.hpp"
#include "menus/level_list.hpp"
#include "playtest/playtest.hpp"

namespace {

using Json = nlohmann::ordered_json;

TEST_F(EditorSession, ALeftDragPlacesInFreeCellsAndCtrlSWritesTheFileForm) {
    open(R"({"name": "Run", "objects": [{"id": "spike", "gx": 2, "gy": 9}], "settings": {"speed": 1}})");
    ASSERT_TRUE(run("1 move " + at_cell(1, 9) + "\n2 down left\n3 move " + at_cell(2, 9) + "\n4 move " +
                    at_cell(3, 9) + "\n5 up left\n6 hold ctrl\n7 key s\n8 release ctrl\n"));
    EXPECT_EQ(file_text(), "{\n  \"name\": \"Run\",\n  \"objects\": [\n"
                           "    {\n      \"id\": \"spike\",\n      \"gx\": 2,\n      \"gy\": 9\n    },\n"
                           "    {\n      \"id\": \"block\",\n      \"gx\": 1,\n      \"gy\": 9\n    },\n"
                           "    {\n      \"id\": \"block\",\n      \"gx\": 3,\n      \"gy\": 9\n    }\n"
                           "  ],\n  \"settings\": {\n    \"speed\": 1\n  }\n}");
    EXPECT_EQ(editor->status_message(), "Saved!");
    EXPECT_TRUE(editor->lookup_consistent());
}

// Another screen's edit of the object list reaches the editor through the
// open level's revision, even one that leaves the list as long as it was.
TEST_F(EditorSession, AnEditElsewhereIsIndexedAgainAtTheNextEvent) {
    open(R"({"name": "E", "objects": [{"id": "block", "gx": 1, "gy": 9}], "settings": {"speed": 1}})");
    editor->open_level().edit(LevelPart::Objects, [](LevelData& d) {
        ObjectList moved;
        moved.push_back("spike", 4, 9);
        d.editable_objects() = moved;
    });
    ASSERT_TRUE(run("1 move " + at_cell(4, 9) + "\n2 down right\n3 up right\n4 move " + at_cell(6, 9) +
                    "\n5 down left\n6 up left\n7 hold ctrl\n8 key s\n9 release ctrl\n"));
    EXPECT_TRUE(editor->lookup_consistent());
    EXPECT_EQ(file()["objects"], Json::array({object_of("block", 6, 9)}));
}

TEST_F(EditorSession, SIsNothingWithoutCtrlAndPlacingWritesNothing) {
    open(EMPTY_LEVEL);
    const std::string before = file_text();
    ASSERT_TRUE(run("1 move " + at_cell(4, 4) + "\n2 down left\n3 up left\n4 key s\n"));
    EXPECT_EQ(file_text(), before);
}

TEST_F(EditorSession, PaletteChoiceRowsTenAndErasing) {
    open(EMPTY_LEVEL);
    // Palette item 1 (spike) at pal_scroll 0, then item 19 after scrolling to the end.
    ASSERT_TRUE(run("1 move 220 670\n2 down left\n3 up left\n4 move " + at_cell(0, 10) +
                    "\n5 down left\n6 up left\n"
                    "7 move 600 670\n8 wheel -40\n9 move 1260 670\n10 down left\n11 up left\n12 move " +
                    at_cell(5, 1) + "\n13 down left\n14 up left\n15 hold ctrl\n16 key s\n17 release ctrl\n"));
    EXPECT_EQ(editor->pal_scroll(), 720);
    Json want = Json::array({object_of("spike", 0, 10), object_of("gridblock7", 5, 1)});
    EXPECT_EQ(file()["objects"], want);

    // A right drag erases and its release ends erasing; E toggles it.
    ASSERT_TRUE(run("1 move " + at_cell(0, 10) + "\n2 down right\n3 move " + at_cell(5, 1) +
                    "\n4 up right\n5 key e\n6 key e\n7 hold ctrl\n8 key s\n9 release ctrl\n"));
    EXPECT_FALSE(editor->eraser());
    EXPECT_EQ(file()["objects"], Json::array());
    ASSERT_TRUE(run("1 key e\n2 move " + at_cell(3, 3) + "\n3 down left\n4 up left\n5 down right\n6 up right\n"));
    EXPECT_FALSE(editor->eraser());
    EXPECT_TRUE(editor->lookup_consistent());
}

TEST_F(EditorSession, ErasingAmongDuplicatesRemovesTheFirstEqualAndKeepsOddEntries) {
    open(R"({"name": "D", "objects": [{"gx": 1, "id": "block", "gy": 5}, 7, {"id": "spike", "gx": 1.5, "gy": 5},)"
         R"( {"id": "block", "gx": 2, "gy": 5}, {"id": "block", "gx": 1, "gy": 5, "tag": "x"},)"
         R"( {"id": "block", "gx": 1, "gy": 5}], "settings": {}})");
    EXPECT_TRUE(editor->lookup_consistent());
    ASSERT_TRUE(run("1 key e\n2 move " + at_cell(1, 5) + "\n3 down left\n4 up left\n5 hold ctrl\n6 key s\n"
                    "7 release ctrl\n"));
    const Json objects = file()["objects"];
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[0], 7);
    EXPECT_EQ(objects[1], (Json{{"id", "spike"}, {"gx", 1.5}, {"gy", 5}}));
    EXPECT_EQ(objects[4], object_of("block", 1, 5));
    EXPECT_TRUE(editor->lookup_consistent());
    // The cell is free now: placing there again adds one at the end.
    ASSERT_TRUE(run("1 key e\n2 down left\n3 up left\n4 hold ctrl\n5 key s\n6 release ctrl\n"));
    EXPECT_EQ(file()["objects"].size(), 6u);
    EXPECT_TRUE(editor->lookup_consistent());
}

TEST_F(EditorSession, EditTabMovesRotatesAndDeletes) {
    open(R"({"name": "E", "objects": [{"id": "block", "gx": 2, "gy": 5}, {"id": "yellowpad", "gx": 6, "gy": 9}],)"
         R"( "settings": {}})");
    const std::string rotate4 = "3 down left\n4 up left\n5 down left\n6 up left\n7 down left\n8 up left\n"
                                "9 down left\n10 up left\n";
    // Move: grab the block near its corner and drag it three cells right and one down.
    ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n4 move 195 251\n5 down left\n6 move 375 311\n"
                    "7 up left\n8 move 290 670\n9 down left\n10 up left\n"));
    ASSERT_TRUE(run("1 move " + at_cell(5, 6) + "\n2 move " + at_cell(5, 6) + "\n" + rotate4 +
                    "11 move " + at_cell(6, 9) + "\n12 down left\n13 up left\n14 hold ctrl\n15 key s\n"
                    "16 release ctrl\n"));
    Json block = object_of("block", 5, 6);
    block["rot"] = 0;
    Json pad = object_of("yellowpad", 6, 9);
    pad["rot"] = 90;
    EXPECT_EQ(file()["objects"], Json::array({block, pad}));
    // Delete.
    ASSERT_TRUE(run("1 move 480 670\n2 down left\n3 up left\n4 move " + at_cell(5, 6) +
                    "\n5 down left\n6 up left\n7 hold ctrl\n8 key s\n9 release ctrl\n"));
    EXPECT_EQ(file()["objects"], Json::array({pad}));
    // A right click in the edit tab does nothing.
    ASSERT_TRUE(run("1 move " + at_cell(6, 9) + "\n2 down right\n3 up right\n4 hold ctrl\n5 key s\n6 release ctrl\n"));
    EXPECT_EQ(file()["objects"], Json::array({pad}));
    EXPECT_TRUE(editor->lookup_consistent());
}

TEST_F(EditorSession, AMovedObjectWaitsWhereTheTargetIsTaken) {
    open(R"({"name": "M", "objects": [{"id": "block", "gx": 2, "gy": 5}, {"id": "spike", "gx": 3, "gy": 5}],)"
         R"( "settings": {}})");
    ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n4 move " + at_cell(2, 5) + "\n5 down left\n6 move " +
                    at_cell(3, 5) + "\n7 move 70 -200\n8 up left\n9 hold ctrl\n10 key s\n11 release ctrl\n"));
    // Row 0 and beyond the canvas are reachable by dragging.
    EXPECT_EQ(file()["objects"], Json::array({object_of("block", 0, -3), object_of("spike", 3, 5)}));
    EXPECT_TRUE(editor->lookup_consistent());
}

TEST_F(EditorSession, TheNameBoxTypesUpToThirtyTwoCodePoints) {
    open(R"({"name": 42, "objects": [], "settings": {}})");
    EXPECT_EQ(editor->name_field().text(), "42");
    ASSERT_TRUE(run("1 move 100 18\n2 down left\n3 up left\n4 text \xC3\xA9\n5 key Space\n5 text \\s\n"
                    "6 key Return\n"));
    EXPECT_EQ(file()["name"], "42\xC3\xA9 ");
    EXPECT_NE(file_text().find("\"42\\u00e9 \""), std::string::npos);
    EXPECT_FALSE(editor->name_field().editing());
    EXPECT_EQ(program().app.scene, editor);

    std::string typing = "1 down left\n";
    for (int i = 0; i < 40; ++i) typing += "2 text \xE2\x82\xAC\n";
    typing += "3 key Escape\n";
    ASSERT_TRUE(run(typing));
    EXPECT_EQ(code_point_count(file()["name"].get<std::string>()), 32u);
    EXPECT_EQ(program().app.scene, editor);

    std::string erase = "1 down left\n";
    for (int i = 0; i < 40; ++i) erase += "2 key Backspace\n";
    erase += "3 text ab\n4 move 600 300\n5 down left\n6 up left\n";
    ASSERT_TRUE(run(erase));
    // Ended by a click: only the box has the new name until the next save.
    EXPECT_EQ(editor->name_field().text(), "ab");
    EXPECT_EQ(code_point_count(file()["name"].get<std::string>()), 32u);
    ASSERT_TRUE(run("1 hold ctrl\n2 key s\n3 release ctrl\n"));
    EXPECT_EQ(file()["name"], "ab");
}

TEST_F(EditorSession, SpaceWhileNamingTypesASpace) {
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move 100 18\n2 down left\n3 key Space\n3 text \\s\n"));
    EXPECT_EQ(program().app.scene, editor);
    EXPECT_EQ(editor->name_field().text(), "Unnamed ");
}

TEST_F(EditorSession, SpaceSavesAndPlaysAndEscapeComesBackToTheSameEditor) {
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move " + at_cell(3, 9) + "\n2 down left\n3 up left\n4 key Space\n"));
    EXPECT_TRUE(std::dynamic_pointer_cast<Playtest>(program().app.scene));
    EXPECT_EQ(file()["objects"], Json::array({object_of("block", 3, 9)}));
    ASSERT_TRUE(run("1 key Escape\n"));
    EXPECT_EQ(program().app.scene, editor);
    // The counters stood still while the play-test ran.
    EXPECT_EQ(editor->status_frames(), 119);
    // The play button does the same.
    ASSERT_TRUE(run("1 move 1250 18\n2 down left\n"));
    EXPECT_TRUE(std::dynamic_pointer_cast<Playtest>(program().app.scene));
}

TEST_F(EditorSession, EscapeSavesAndOpensTheLevelList) {
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move " + at_cell(3, 9) + "\n2 down left\n3 up left\n4 key Escape\n"));
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelList>(program().app.scene));
    EXPECT_EQ(file()["objects"], Json::array({object_of("block", 3, 9)}));
}

TEST_F(EditorSession, TheSettingsButtonSavesNothing) {
    open(EMPTY_LEVEL);
    const std::string before = file_text();
    ASSERT_TRUE(run("1 move " + at_cell(3, 9) + "\n2 down left\n3 up left\n4 move 1218 18\n5 down left\n"));
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelSettings>(program().app.scene));
    EXPECT_EQ(file_text(), before);
}

TEST_F(EditorSession, PansPassTheBarsEndAndTheBarClampsThem) {
    open(EMPTY_LEVEL);
    std::string wheel = "1 move 600 300\n";
    for (int i = 0; i < 180; ++i) wheel += "2 wheel 1\n";
    ASSERT_TRUE(run(wheel));
    EXPECT_EQ(editor->camera_x(), 10800);
    ASSERT_TRUE(run("1 down middle\n2 move 100 300\n3 up middle\n"));
    EXPECT_EQ(editor->camera_x(), 11300);
    // A press on the bar moves nothing; the first motion clamps.
    ASSERT_TRUE(run("1 move 300 612\n2 down left\n"));
    EXPECT_EQ(editor->camera_x(), 11300);
    ASSERT_TRUE(run("1 move 299 612\n"));
    EXPECT_EQ(editor->camera_x(), 10720);
    ASSERT_TRUE(run("1 move 0 612\n2 up left\n3 move 600 300\n4 wheel -500\n"));
    EXPECT_EQ(editor->camera_x(), 0);
    // Over the palette the wheel scrolls it in the build tab, the camera in the edit tab.
    ASSERT_TRUE(run("1 move 600 670\n2 wheel -3\n"));
    EXPECT_EQ(editor->pal_scroll(), 60);
    EXPECT_EQ(editor->camera_x(), 0);
    ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n4 move 600 670\n5 wheel 2\n"));
    EXPECT_EQ(editor->pal_scroll(), 60);
    EXPECT_EQ(editor->camera_x(), 120);
    // Placing at the far end of the course.
    ASSERT_TRUE(run("1 move 35 76\n2 down left\n3 up left\n4 move 600 300\n5 wheel 200\n6 down left\n7 up left\n"
                    "8 hold ctrl\n9 key s\n10 release ctrl\n"));
    EXPECT_EQ(file()["objects"], Json::array({object_of("block", 210, 5)}));
}

TEST_F(EditorSession, ClosingTheWindowWritesOnlyUnsavedChanges) {
    open(EMPTY_LEVEL);
    const ino_t opened = inode();
    EXPECT_FALSE(run("1 move 600 300\n2 quit\n"));
    EXPECT_EQ(inode(), opened);

    open(EMPTY_LEVEL);
    EXPECT_FALSE(run("1 move " + at_cell(3, 9) + "\n2 down left\n3 up left\n4 quit\n"));
    EXPECT_EQ(file()["objects"], Json::array({object_of("block", 3, 9)}));
}

// Level designers edit level files by hand while the program runs. A close
// writes only what the user changed since this editor last read or wrote
// the file, so an edit made outside meanwhile stays whenever nothing
// changed here, also after changes that were undone or already written.
TEST_F(EditorSession, AnOutsideEditSurvivesACloseThatHasNothingNewToWrite) {
    const std::string place = "1 move " + at_cell(3, 9) + "\n2 down left\n3 up left\n";
    const std::string ctrl_s = "1 hold ctrl\n2 key s\n3 release ctrl\n";
    struct Case {
        const char* what;
        std::vector<std::string> before_the_outside_edit;
    };
    const std::vector<Case> cases = {
        {"an idle editor", {"1 move 600 300\n2 wheel 3\n3 move 35 146\n4 down left\n5 up left\n60 move 10 10\n"}},
        {"a block placed and erased again", {place, "1 down right\n2 up right\n"}},
        {"a name typed and taken back", {"1 move 100 18\n2 down left\n3 text ab\n4 key Backspace\n5 key Backspace\n"
                                          "6 move 600 300\n7 down left\n8 up left\n"
                                          "9 move 35 146\n10 down left\n11 up left\n"}},
        {"changes saved with Ctrl+S", {place, ctrl_s}},
        {"a name committed with Return", {"1 move 100 18\n2 down left\n3 text Zq\n4 key Return\n"}},
        {"changes written by the level settings' Save",
         {place, "1 move 1218 18\n2 down left\n3 up left\n4 move 640 545\n5 down left\n6 up left\n"}},
    };
    const std::string outside = "{\"name\": \"By hand\", \"objects\": [{\"id\": \"spike\", \"gx\": 4, \"gy\": 9}]}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(EMPTY_LEVEL);
        for (const std::string& script : c.before_the_outside_edit) ASSERT_TRUE(run(script));
        ASSERT_EQ(program().app.scene, editor);
        std::ofstream(level(), std::ios::binary) << outside;
        EXPECT_FALSE(run("1 quit\n"));
        EXPECT_EQ(file_text(), outside);
    }
}

// What the user did change is written, over an outside edit too.
TEST_F(EditorSession, ACloseWritesAChangeMadeAfterTheLastWrite) {
    struct Case {
        const char* what;
        std::string script;
        const char* name;
        Json objects;
    };
    const std::vector<Case> cases = {
        {"a block placed after a Ctrl+S",
         "1 hold ctrl\n2 key s\n3 release ctrl\n4 move " + at_cell(3, 9) + "\n5 down left\n6 up left\n", "Unnamed",
         Json::array({object_of("block", 3, 9)})},
        {"a name typed and left in its box", "1 move 100 18\n2 down left\n3 text Zq\n4 move 600 300\n5 down left\n",
         "UnnamedZq", Json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(EMPTY_LEVEL);
        ASSERT_TRUE(run(c.script));
        std::ofstream(level(), std::ios::binary) << "{\"name\": \"By hand\"}";
        EXPECT_FALSE(run("1 quit\n"));
        EXPECT_EQ(file()["name"], c.name);
        EXPECT_EQ(file()["objects"], c.objects);
    }
}

// A close whose write fails keeps the edit in a new copy beside the level,
// or in the settings' folder when the levels folder takes no file, and
// says where on standard error. No copy ever replaces an older one.
TEST_F(EditorSession, ACloseWhoseWriteFailsKeepsTheEditInARecoveredCopy) {
    namespace fs = std::filesystem;
    const fs::path levels = dir.path() / "levels";
    struct Case {
        const char* what;
        const char* typed;
        std::function<void()> lock;
        fs::path copy;
    };
    const std::vector<Case> cases = {
        {"a read-only level", "Zq", [&] { fs::permissions(level(), fs::perms::owner_read); },
         levels / "level1.json.recovered"},
        {"again: the older copy stays", "Yy", [&] { fs::permissions(level(), fs::perms::owner_read); },
         levels / "level1.json.recovered.1"},
        {"a read-only levels folder", "Xx",
         [&] { fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec); },
         dir.path() / "level1.json.recovered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (fs::exists(levels)) fs::permissions(levels, fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(level())) fs::permissions(level(), fs::perms::owner_write, fs::perm_options::add);
        open(EMPTY_LEVEL);
        const std::string before = file_text();
        ASSERT_TRUE(run(std::string("1 move 100 18\n2 down left\n3 text ") + c.typed + "\n4 move " + at_cell(3, 9) +
                        "\n5 down left\n6 down left\n"));
        c.lock();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(run("1 quit\n"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(file_text(), before);
        ASSERT_TRUE(fs::exists(c.copy));
        const LevelDataRef kept = load_level(c.copy);
        EXPECT_EQ(*kept->member("name"), std::string("Unnamed") + c.typed);
        EXPECT_EQ(kept->to_json()["objects"], Json::array({object_of("block", 3, 9)}));
        EXPECT_NE(said.find(c.copy.string()), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    fs::permissions(levels, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(*load_level(levels / "level1.json.recovered")->member("name"), "UnnamedZq");
}

// Closes that fail again and again keep one copy of each state of the
// level; when no copy can be kept anywhere, the window stays open and says
// so, and only a second close while it does ends the program.
TEST_F(EditorSession, FailingClosesKeepOneCopyAPieceAndAGiveUpShowsInTheWindow) {
    namespace fs = std::filesystem;
    const fs::path levels = dir.path() / "levels";
    const std::string edit = "1 move " + at_cell(3, 9) + "\n2 down left\n";
    for (int i = 0; i < 5; ++i) {
        if (fs::exists(level())) fs::permissions(level(), fs::perms::owner_write, fs::perm_options::add);
        open(EMPTY_LEVEL);
        ASSERT_TRUE(run(edit));
        fs::permissions(level(), fs::perms::owner_read);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(run("1 quit\n"));
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(names_in(levels), (std::set<std::string>{"level1.json", "level1.json.recovered"}));

    // Nowhere to keep a copy: neither the levels folder nor the program's own.
    fs::permissions(level(), fs::perms::owner_write, fs::perm_options::add);
    fs::remove(levels / "level1.json.recovered");
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run(edit));
    const std::string before = file_text();
    fs::permissions(level(), fs::perms::owner_read);
    fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(run("1 quit\n2 move 5 5\n"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(editor->status_message(), "Not saved  no copy kept  close again to quit");
    EXPECT_EQ(app().scene, editor);
    EXPECT_EQ(file_text(), before);

    // Once the folder takes files again, the next close keeps the edit after all.
    fs::permissions(dir.path(), fs::perms::owner_all);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run("1 quit\n"));
    testing::internal::GetCapturedStderr();
    fs::permissions(levels, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(dir.path() / "level1.json.recovered"));
    fs::remove(dir.path() / "level1.json.recovered");

    // A second close while the message shows leaves without the edit.
    fs::permissions(level(), fs::perms::owner_write, fs::perm_options::add);
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run(edit));
    fs::permissions(level(), fs::perms::owner_read);
    fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(run("1 quit\n"));
    EXPECT_FALSE(run("1 quit\n"));
    testing::internal::GetCapturedStderr();
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(levels, fs::perms::owner_all);
}

// "rot": 1e400 reads as infinity. It is drawn as no turn at all, a save
// writes it back as it was, and the rotate tool turns it from 0.
TEST_F(EditorSession, AnAngleThatIsNoFiniteNumberIsDrawnUprightAndKept) {
    const Rect cell{60 * 3 + 70, 60 * 9 - 54, 60, 60};
    auto pixels = [&] {
        std::vector<Color> out;
        for (int y = cell.top(); y < cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.right(); ++x) out.push_back(program().screen.get_at(x, y));
        return out;
    };
    open(R"({"name": "R", "objects": [{"id": "spike", "gx": 3, "gy": 9}], "settings": {}})");
    ASSERT_TRUE(run("1 move 10 10\n"));
    const std::vector<Color> upright = pixels();
    for (const char* rot : {"1e400", "-1e400"}) {
        SCOPED_TRACE(rot);
        open(std::string(R"({"name": "R", "objects": [{"id": "spike", "gx": 3, "gy": 9, "rot": )") + rot +
             "}], \"settings\": {}}");
        ASSERT_TRUE(run("1 move 10 10\n2 hold ctrl\n3 key s\n4 release ctrl\n"));
        EXPECT_EQ(pixels(), upright);
        EXPECT_NE(file_text().find(std::string("\"rot\": ") + rot + "\n"), std::string::npos) << file_text();
        // Edit tab, Rotate tool, a click on the spike.
        ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n4 move 320 670\n5 down left\n6 up left\n7 move " +
                        at_cell(3, 9) + "\n8 down left\n9 up left\n10 hold ctrl\n11 key s\n12 release ctrl\n"));
        EXPECT_EQ(file()["objects"][0]["rot"], 90);
    }
}

// Text that arrives at once (an input method, a paste) fills the name box
// up to 32 characters, as the same characters typed one by one would.
TEST_F(EditorSession, ALongTypedTextIsCutAtThirtyTwoCharacters) {
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move 100 18\n2 down left\n3 text " + std::string(40, 'w') + "\n4 text x\n5 key Return\n"));
    EXPECT_EQ(file()["name"], "Unnamed" + std::string(25, 'w'));
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move 100 18\n2 down left\n3 text " + std::string(24, 'w') + "\n4 text \xE6\x97\xA5\xE6\x9C\xAC\n"
                    "5 key Return\n"));
    EXPECT_EQ(file()["name"], "Unnamed" + std::string(24, 'w') + "\xE6\x97\xA5");
}

TEST_F(EditorSession, ClosingTheWindowDuringAPlaytestWritesWhatItsEditorHolds) {
    open(EMPTY_LEVEL);
    // The write at Space fails; the play-test runs the document in memory.
    std::filesystem::remove_all(dir.path() / "levels");
    ASSERT_TRUE(run("1 move 100 18\n2 down left\n3 text Zq\n4 move " + at_cell(3, 9) + "\n5 down left\n"
                    "6 down left\n7 key Space\n"));
    ASSERT_TRUE(std::dynamic_pointer_cast<Playtest>(program().app.scene));
    std::filesystem::create_directories(dir.path() / "levels");
    EXPECT_FALSE(run("1 quit\n"));
    EXPECT_EQ(file()["name"], "UnnamedZq");
    EXPECT_EQ(file()["objects"], Json::array({object_of("block", 3, 9)}));
}

TEST_F(EditorSession, AFailedWriteIsShownAndKeepsTheEditorOpen) {
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move " + at_cell(3, 9) + "\n2 down left\n3 up left\n"));
    std::filesystem::remove_all(dir.path() / "levels");
    ASSERT_TRUE(run("1 hold ctrl\n2 key s\n3 release ctrl\n"));
    EXPECT_EQ(editor->status_message(), "Save failed");
    ASSERT_TRUE(run("1 key Escape\n"));
    EXPECT_EQ(program().app.scene, editor);
    EXPECT_EQ(editor->status_message(), "Save failed");
    EXPECT_FALSE(std::filesystem::exists(level()));
    // A second Escape while the message shows leaves without writing.
    ASSERT_TRUE(run("1 key Escape\n"));
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelList>(program().app.scene));
    EXPECT_FALSE(std::filesystem::exists(level()));
}

TEST_F(EditorSession, AnEscapeAfterTheFailureHasFadedTriesAgain) {
    open(EMPTY_LEVEL);
    std::filesystem::remove_all(dir.path() / "levels");
    ASSERT_TRUE(run("1 key Escape\n121 key Escape\n"));
    EXPECT_EQ(program().app.scene, editor);
    std::filesystem::create_directories(dir.path() / "levels");
    ASSERT_TRUE(run("121 key Escape\n"));
    EXPECT_TRUE(std::dynamic_pointer_cast<LevelList>(program().app.scene));
    EXPECT_TRUE(std::filesystem::exists(level()));
}

TEST_F(EditorSession, TabsClearTheSelectionAndToolsKeepIt) {
    open(R"({"name": "T", "objects": [{"id": "block", "gx": 2, "gy": 5}], "settings": {}})");
    // Select with Move, switch to Rotate (selection kept): a hint about rotating shows.
    ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n4 move " + at_cell(2, 5) +
                    "\n5 down left\n6 up left\n7 move 320 670\n8 down left\n9 up left\n"));
    EXPECT_EQ(program().screen.get_at(60 * 2 + 70, 60 * 5 - 54), (Color{100, 200, 255, program().screen.get_at(190, 246).a}));
    ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n"));
    EXPECT_NE(program().screen.get_at(190, 246).r, 100);
}

}  // namespace
