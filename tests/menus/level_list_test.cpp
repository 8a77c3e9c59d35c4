/*
 * Drives the level list in a running program over a folder of level files that each test writes
 * for itself. Order and content are checked on LevelList::scan directly; clicks, wheel steps and
 * keys go to the screen and are judged by its state, its pixels, the scene that follows and the
 * files left on disk. A click can replace the scene, so the tests ask for the current one again
 * after it. One test instead runs the tool as two processes on the same folder.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "editor/level_editor.hpp"
#include "support/program_run.hpp"
#include "menus/editor_menu.hpp"
#include "menus/level_options.hpp"
#include "menus/level_list.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/new_level_text.hpp"
#include "support/tool_run.hpp"

namespace {

constexpr Color CARD_FILL{55, 55, 80};
constexpr Color CARD_FILL_HOVERED{75, 75, 110};

class List : public ProgramRun {
protected:
    // The reference is good only until the scene is replaced. The frame draws the list, so pixels
    // can be read at once. EXPECT is used because ASSERT cannot leave a function that returns a
    // value.
    LevelList& open_list() {
        app().scene = std::make_shared<LevelList>(app());
        frame();
        LevelList* list = scene_as<LevelList>();
        EXPECT_NE(list, nullptr);
        return *list;
    }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (const auto& e : LevelList::scan(levels, NO_HISTORY)) names.push_back(e->filename);
        return names;
    }
};

TEST_F(List, EveryJsonNameIsListedInCharacterCodeOrder) {
    // Names compare byte by byte: '.' comes before 'Z', 'Z' before 'a', and the accented name's
    // first byte, 0xC3, after them. So level10 precedes level2, as '1' is less than '2'. The
    // ending must be .json in small letters, and a bare .json counts as a name.
    for (const char* name : {"level2.json", "level10.json", "Zeta.json", "alpha.json", "level2.JSON", "notes.txt",
                             ".json", "level1.json.bak", "\xc3\xa9t\xc3\xa9.json"})
        write_level(name, "{}");
    EXPECT_EQ(listed(), (std::vector<std::string>{".json", "Zeta.json", "alpha.json", "level10.json", "level2.json",
                                                  "\xc3\xa9t\xc3\xa9.json"}));
    const auto entries = LevelList::scan(levels, NO_HISTORY);
    EXPECT_EQ(entries[3]->path, levels / "level10.json");
}

TEST_F(List, FilesThatAreNoLevelAndAFolderNamedLikeOneGetTheDefaultDocument) {
    write_level("array.json", "[1, 2]");
    // The length is given because the text holds two zero bytes, where a plain C string would end.
    write_level("binary.json", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    write_level("empty.json", "");
    // This one is a JSON object, so it keeps its own document: the number 42 is shown as text, and
    // objects that are no array count as none.
    write_level("odd.json", R"({"name": 42, "objects": {"a": 1}})");
    std::filesystem::create_directory(levels / "x.json");
    const auto entries = LevelList::scan(levels, NO_HISTORY);
    ASSERT_EQ(entries.size(), 5u);
    // In name order odd.json is entry 3 and the folder x.json entry 4.
    for (int i : {0, 1, 2, 4}) {
        EXPECT_EQ(entries[i]->summary.name, "Unnamed") << entries[i]->filename;
        EXPECT_EQ(entries[i]->summary.objects, 0u) << entries[i]->filename;
        EXPECT_EQ(level_name_text(entries[i]->level()->document()), "Unnamed") << entries[i]->filename;
        EXPECT_EQ(entries[i]->level()->document().to_json(), default_level().to_json()) << entries[i]->filename;
    }
    EXPECT_EQ(entries[3]->summary.name, "42");
    EXPECT_EQ(entries[3]->summary.objects, 0u);
    EXPECT_EQ(level_name_text(entries[3]->level()->document()), "42");
    EXPECT_EQ(entries[3]->level()->document().objects(), nullptr);
    // Each card has its own document.
    EXPECT_NE(&entries[0]->level()->document(), &entries[1]->level()->document());
}

TEST_F(List, AMissingOrEmptyFolderListsNothingAndStillDraws) {
    open_list();
    EXPECT_TRUE(scene_as<LevelList>()->levels().empty());
    EXPECT_EQ(count_near(Rect{290, 160, 700, 90}, CARD_FILL, 0), 0);
    // remove() takes a folder only when it is empty, which holds here as no level was written.
    std::filesystem::remove(levels);
    EXPECT_TRUE(open_list().levels().empty());
    std::ofstream(levels) << "a file where the folder should be";
    EXPECT_TRUE(open_list().levels().empty());
}

TEST_F(List, CardsLieAtTheirPlacesAndTheWheelMovesThemWithoutGoingAboveTheTop) {
    for (const char* name : {"a.json", "b.json", "c.json"}) write_level(name, "{}");
    LevelList& list = open_list();
    ASSERT_EQ(list.levels().size(), 3u);
    // The probes lie just inside the top and bottom of the cards, which span 160 to 250, 264 to
    // 354 and 368 to 458; the next loop probes above, between and below them.
    for (int y : {162, 247, 266, 351, 370, 455}) EXPECT_EQ(screen().get_at(900, y), CARD_FILL) << y;
    for (int y : {159, 258, 362, 460}) EXPECT_NE(screen().get_at(900, y), CARD_FILL) << y;

    // A wheel step is 30 pixels, and scrolling up stops at 0.
    turn_wheel(1);
    EXPECT_EQ(list.scroll(), 0);
    turn_wheel(-2);
    EXPECT_EQ(list.scroll(), 60);
    // Card 0 spans 100 to 190, drawn over the count line.
    EXPECT_EQ(screen().get_at(900, 102), CARD_FILL);
    EXPECT_EQ(screen().get_at(900, 187), CARD_FILL);
    EXPECT_NE(screen().get_at(900, 98), CARD_FILL);
    turn_wheel(-2);
    EXPECT_EQ(list.scroll(), 120);
    // Card 0 at 40 to 130 is not drawn.
    EXPECT_NE(screen().get_at(900, 60), CARD_FILL);
    // Nothing holds the scroll at the last card: 120 + 100 * 30 = 3120. Then 103 steps up leave
    // 30, and five more would pass the top, so they end at 0.
    turn_wheel(-100);
    EXPECT_EQ(list.scroll(), 3120);
    turn_wheel(103);
    EXPECT_EQ(list.scroll(), 30);
    turn_wheel(5);
    EXPECT_EQ(list.scroll(), 0);
}

TEST_F(List, TheHoveredCardFollowsThePointer) {
    for (const char* name : {"a.json", "b.json"}) write_level(name, "{}");
    LevelList& list = open_list();
    // Card 1 spans y 264 to 354, so 300 lies on it, while 258 falls in the gap below card 0.
    move_to(500, 300);
    EXPECT_EQ(list.hovered(), 1);
    EXPECT_EQ(screen().get_at(900, 300), CARD_FILL_HOVERED);
    EXPECT_EQ(screen().get_at(900, 200), CARD_FILL);
    move_to(500, 258);
    EXPECT_EQ(list.hovered(), -1);
    EXPECT_EQ(screen().get_at(900, 300), CARD_FILL);
}

TEST_F(List, ACardOpensTheOptionsOfItsOwnEntryEvenAboveTheHeader) {
    write_level("a.json", R"({"name": "A"})");
    write_level("b.json", R"({"name": "B"})");
    open_list();
    click_at(500, 300);
    ASSERT_NE(scene_as<LevelOptions>(), nullptr);
    EXPECT_EQ(scene_as<LevelOptions>()->name_box().text(), "B");

    LevelList& again = open_list();
    // Four steps put card 0 at y 40 to 130, where it is no longer drawn but still takes clicks. x
    // 289 is one pixel left of it, and (989, 129) is its last pixel.
    turn_wheel(-4);
    ASSERT_EQ(again.scroll(), 120);
    click_at(289, 60);
    EXPECT_EQ(scene_as<LevelList>(), &again);
    click_at(989, 129);
    ASSERT_NE(scene_as<LevelOptions>(), nullptr);
    EXPECT_EQ(scene_as<LevelOptions>()->name_box().text(), "A");
}

TEST_F(List, TheNewLevelButtonWritesTheNextNumberedFileAndOpensTheEditor) {
    write_level("level3.json", "{}");
    write_level("level10.json", "{}");
    open_list();
    // This is the button's first pixel; (1249, 85) further down is its last, as 1194 + 56 - 1 =
    // 1249.
    click_at(1194, 30);
    ASSERT_NE(scene_as<LevelEditor>(), nullptr);
    // The new number follows the highest one, 10, and does not fill the gap after level3.
    EXPECT_EQ(read_bytes(levels / "level11.json"), NEW_LEVEL_TEXT);

    LevelList& list = open_list();
    ASSERT_EQ(list.levels().size(), 3u);
    // In byte order level11 comes between level10 and level3.
    EXPECT_EQ(list.levels()[1]->filename, "level11.json");
    click_at(1249, 85);
    EXPECT_TRUE(std::filesystem::exists(levels / "level12.json"));
}

TEST_F(List, ANewLevelMakesTheMissingFolderFirst) {
    std::filesystem::remove(levels);
    open_list();
    click_at(1222, 58);
    ASSERT_NE(scene_as<LevelEditor>(), nullptr);
    EXPECT_EQ(read_bytes(levels / "level1.json"), NEW_LEVEL_TEXT);
}

TEST_F(List, ANewLevelThatCannotBeWrittenStillOpensTheEditor) {
    std::filesystem::remove(levels);
    // With a file in the folder's place, neither the folder nor a level in it can be made.
    std::ofstream(levels) << "a file where the folder should be";
    open_list();
    click_at(1222, 58);
    EXPECT_NE(scene_as<LevelEditor>(), nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(levels));
}

// Two instances of the program on one folder pressing "+" over and over,
// as two users would: each press makes a level file of its own, and none
// replaces a level the other made a moment before.
TEST_F(List, TwoInstancesMakingLevelsAtOnceLoseNone) {
    constexpr int PER_INSTANCE = 40;
    write_level("seed.json", "{}");
    // Escape in the editor saves and shows the list, whose "+" makes a level.
    std::string script = "1 key Escape\n";
    for (int i = 0; i < PER_INSTANCE; ++i) {
        // Each press takes two frames, one for the click and one for the Escape that returns to
        // the list: press 0 uses frames 2 and 3, press 39 uses 80 and 81.
        const int f = 2 + 2 * i;
        script += std::to_string(f) + " move 1222 58\n" + std::to_string(f) + " down left\n" + std::to_string(f) +
                  " up left\n" + std::to_string(f + 1) + " key Escape\n";
    }
    const std::filesystem::path script_file = dir / "make.txt";
    std::ofstream(script_file) << script;
    const char* tool = std::getenv("ZANDRILO_TOOL");
    ASSERT_NE(tool, nullptr);
    const std::string one = tool_run::quoted(tool) + " drive " + tool_run::quoted(script_file.string()) + " --base " +
                            tool_run::quoted(dir.path().string()) + " --open " +
                            tool_run::quoted((levels / "seed.json").string());
    // Both runs go to the background of one shell. A bare wait returns 0 however they ended, so
    // this line shows only that the shell ran; the files below tell whether the presses worked.
    ASSERT_EQ(std::system(("(" + one + " & " + one + " & wait) 2>/dev/null").c_str()), 0);

    std::set<std::string> made;
    for (const auto& e : std::filesystem::directory_iterator(levels)) {
        const std::string name = e.path().filename().string();
        if (name == "seed.json") continue;
        EXPECT_EQ(read_bytes(e.path()), NEW_LEVEL_TEXT) << name;
        made.insert(name);
    }
    // Every entry but the seed was counted, so exactly 80 also means that no temporary file stayed
    // behind.
    EXPECT_EQ(made.size(), 2u * PER_INSTANCE);
    // seed.json has no number, so the levels must run from 1 to 80 without a gap.
    for (int n = 1; n <= 2 * PER_INSTANCE; ++n) EXPECT_EQ(made.count("level" + std::to_string(n) + ".json"), 1u) << n;
}

// A level named as long as a file name may be (255 bytes) does not stop the
// button, nor the saves of the level it makes: their temporary files are
// named to fit.
TEST_F(List, TheNewLevelButtonWorksBesideALevelOfTheLongestName) {
    // The length is 6 + 244 + 5 = 255 bytes. The number, a 1 with 244 zeros, is far beyond any
    // built-in integer type.
    const std::string longest = "level1" + std::string(244, '0') + ".json";
    ASSERT_EQ(longest.size(), 255u);
    write_level(longest, "{}");
    open_list();
    click_at(1222, 58);
    const LevelEditor* editor = scene_as<LevelEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->status_message(), "");
    // One more than that number has the same count of digits, so this name is also 255 bytes long.
    const std::string next = "level1" + std::string(243, '0') + "1.json";
    EXPECT_EQ(read_bytes(levels / next), NEW_LEVEL_TEXT);
    press_key(keys::ESCAPE);
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    // The exact set shows that neither the creation nor the save on Escape left a temporary file.
    EXPECT_EQ(names_in(levels), (std::set<std::string>{longest, next}));
}

TEST_F(List, OnlyEscapeTheWheelAndTheLeftButtonDoAnything) {
    write_level("a.json", "{}");
    LevelList& list = open_list();
    press_key(keys::RETURN);
    // Buttons 3 and 2 are pressed on the card and on the new-level button, where a left press
    // would act; a release without a press must do nothing either.
    frame_at(500, 200, {Event::mouse_down(500, 200, 3), Event::mouse_down(1222, 58, 2), Event::mouse_up(500, 200)});
    EXPECT_EQ(scene_as<LevelList>(), &list);
    press_key(keys::ESCAPE);
    EXPECT_NE(scene_as<EditorMenu>(), nullptr);
    // The folder is unchanged, so the press on the new-level button made no file.
    EXPECT_EQ(listed(), std::vector<std::string>{"a.json"});
}

}  // namespace
