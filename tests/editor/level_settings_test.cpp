/*
 * Drives the level settings screen with scripted pointer and key steps and checks what it draws,
 * what it saves and which scene follows. The fixture writes a level file, loads it into a document
 * shared with the screen, and installs the screen directly as the current scene with a counting
 * scene behind it. Results are then read from three places: pixels and text on the screen surface,
 * the saved file, and the shared document, which has to stay unchanged until a save succeeds.
 * Positions and expected values are worked out from the panel's fixed layout, so moving a control
 * means recalculating them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "support/program_run.hpp"
#include "editor/level_settings.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"

using namespace program_run;

namespace {

// The editor the screen returns to; it only counts what is asked of it.
class ReturnTarget : public Scene {
public:
    // The window-closing test expects exactly one, so a quit passed on twice would show up here.
    int quits = 0;
    bool on_quit() override {
        ++quits;
        return true;
    }
};

// Holds no ground_color and no music, so any save adds keys to it. That makes a byte comparison
// with this text enough to prove that nothing was written.
const char* NEW_LEVEL =
    "{\n  \"name\": \"Unnamed\",\n  \"objects\": [],\n  \"settings\": {\n    \"speed\": 1,\n    \"bg_color\": [\n"
    "      50,\n      50,\n      80\n    ]\n  }\n}";

constexpr Point SAVE{640, 545};
// The swatch points are sampled for the colour shown as well as clicked, so they have to lie on
// the filled part of each swatch.
constexpr Point BG_SWATCH{480, 300};
constexpr Point GROUND_SWATCH{480, 370};
constexpr Point MUSIC_TAB{770, 230};

class LevelSettingsScreen : public ProgramRun {
protected:
    std::filesystem::path level = dir / "levels/level1.json";
    std::shared_ptr<ReturnTarget> editor = std::make_shared<ReturnTarget>();
    // The same document the screen works on, replaced by each open(); tests change it to act as
    // the editor and read it to see what the screen did.
    LevelDataRef data;

    // Empty files are enough, since the tests look at the listing. Files from an earlier call
    // stay, so a test that needs a different set removes the folder first.
    void add_music(const std::vector<std::string>& names) {
        std::filesystem::create_directories(dir / "assets/music");
        for (const std::string& n : names) write_file(dir / "assets/music" / n, "");
    }

    // Can be called repeatedly in one test: the level file is rewritten each time, so nothing
    // saved by an earlier case carries over. The path argument changes just where the screen saves
    // to; the document still comes from the fixture's own level file.
    void open(const std::string& level_text = NEW_LEVEL, std::filesystem::path path = {}) {
        write_file(level, level_text);
        start();
        data = load_level(level);
        program().app.scene =
            std::make_shared<LevelSettings>(program().app,
                                            std::make_shared<OpenLevel>(path.empty() ? level : path, data,
                                                                        program().app.res.paths.history),
                                            editor);
        // One frame without input gets the screen drawn, because some tests read pixels straight
        // after open().
        frame({});
    }

    // The assertion ends this helper but not the calling test, so callers still check the scene
    // they expect afterwards.
    void frame(const Steps& steps) { ASSERT_TRUE(ProgramRun::frame(steps)); }
    Steps at(Point p) { return click(p.x, p.y); }
    bool on_screen() { return dynamic_cast<LevelSettings*>(program().app.scene.get()) != nullptr; }
    bool back_in_editor() { return program().app.scene == editor; }
    // Loads the file again instead of looking at the shared document. The result is a copy, so
    // indexing a key the file lacks yields null, which differs from the empty string a save writes
    // for no music.
    nlohmann::ordered_json saved_settings() { return *load_level(level)->member("settings"); }
    Color pixel(int x, int y) { return program().screen.get_at(x, y); }

    // Steps on the music tab, and the music the level is saved with after
    // them; no music means the steps themselves left the screen.
    struct MusicChoice {
        const char* what;
        Steps steps;
        const char* music;
    };
    // Each choice on a freshly opened screen, confirmed with Return.
    void expect_chosen(const std::vector<MusicChoice>& choices) {
        for (const MusicChoice& c : choices) {
            SCOPED_TRACE(c.what);
            open();
            // The tab press comes first because the list belongs to that tab; Return then saves
            // whatever the steps left selected.
            frame(at(MUSIC_TAB) + c.steps + Steps{key(keys::RETURN)});
            ASSERT_TRUE(back_in_editor());
            EXPECT_EQ(saved_settings()["music"], c.music);
        }
    }
};

// The theme key stands for settings this screen has no control for: it must survive in its place,
// with the missing ground_color and music added after it.
TEST_F(LevelSettingsScreen, ANewLevelShowsTheDefaultsAndSaveWritesAllThreeKeys) {
    open(
        "{\n  \"name\": \"Unnamed\",\n  \"objects\": [],\n  \"settings\": {\n    \"speed\": 1,\n    \"bg_color\": [\n"
        "      50,\n      50,\n      80\n    ],\n    \"theme\": \"night\"\n  }\n}");
    EXPECT_TRUE(same_rgb(pixel(BG_SWATCH.x, BG_SWATCH.y), Color{50, 50, 80}));
    EXPECT_TRUE(same_rgb(pixel(GROUND_SWATCH.x, GROUND_SWATCH.y), Color{60, 80, 140}));
    frame(at(SAVE));
    EXPECT_TRUE(back_in_editor());
    EXPECT_EQ(read_bytes(level),
              "{\n  \"name\": \"Unnamed\",\n  \"objects\": [],\n  \"settings\": {\n    \"speed\": 1,\n"
              "    \"bg_color\": [\n      50,\n      50,\n      80\n    ],\n    \"theme\": \"night\",\n"
              "    \"ground_color\": [\n      60,\n      80,\n      140\n    ],\n    \"music\": \"\"\n  }\n}");
    EXPECT_EQ(*data->member("settings"), saved_settings()) << "the shared document holds what was written";
}

TEST_F(LevelSettingsScreen, ColoursChosenByPointerAndKeysAreWrittenBySaveOrReturn) {
    struct Case {
        const char* what;
        Steps steps;
        std::vector<int> bg;
        std::vector<int> ground;
    };
    // A slider spans 280 pixels from x 600, and a press gives (x - 600) * 255 / 280 rounded down:
    // 604 gives 3, 700 gives 91, 879 gives 254. An arrow key moves the value by 5 and is held
    // within 0 to 255. The background rows are pressed at y 280, 310 and 340 for red, green and
    // blue; the ground rows lie 70 lower.
    std::vector<Case> cases = {
        {"left end, right end, Right past 254",
         at(BG_SWATCH) + click(600, 280) + click(879, 310) + Steps{key(keys::RIGHT), key(keys::RETURN)},
         {0, 255, 80}, {60, 80, 140}},
        {"Left from 3 stops at 0", at(BG_SWATCH) + click(604, 340) + Steps{key(keys::LEFT), key(keys::RETURN)},
         {50, 50, 0}, {60, 80, 140}},
        {"Tab cycles red, green, blue, red",
         at(GROUND_SWATCH) + Steps{key(keys::TAB), key(keys::RIGHT), key(keys::TAB), key(keys::LEFT), key(keys::TAB),
                                   key(keys::RIGHT)} + at(SAVE),
         {50, 50, 80}, {65, 85, 135}},
        {"Tab without a colour being edited does nothing",
         Steps{key(keys::TAB), key(keys::RIGHT)} + at(BG_SWATCH) + Steps{key(keys::RIGHT)} + at(SAVE),
         {55, 50, 80}, {60, 80, 140}},
        {"a drag follows the slider under the pointer and stops outside them",
         at(GROUND_SWATCH) + Steps{move(740, 350), press(), move(879, 380), move(700, 410), move(950, 410),
                                   key(keys::RETURN)},
         {50, 50, 80}, {127, 254, 91}},
        {"motion without the button held changes nothing",
         at(BG_SWATCH) + Steps{move(700, 280), move(800, 310), key(keys::RETURN)}, {50, 50, 80}, {60, 80, 140}},
        {"the other swatch takes over the sliders at red",
         at(BG_SWATCH) + click(700, 310) + at(GROUND_SWATCH) + click(610, 350) + at(SAVE),
         {50, 91, 80}, {9, 80, 140}},
        {"a press on a tab ends the editing",
         at(BG_SWATCH) + at(Point{510, 230}) + Steps{key(keys::RIGHT)} + click(879, 280) + at(SAVE),
         {50, 50, 80}, {60, 80, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        frame(c.steps);
        // Without this check, a case that failed to save would compare the colours of the
        // untouched file.
        ASSERT_TRUE(back_in_editor());
        auto s = saved_settings();
        EXPECT_EQ(s["bg_color"], nlohmann::ordered_json(c.bg));
        EXPECT_EQ(s["ground_color"], nlohmann::ordered_json(c.ground));
    }
}

TEST_F(LevelSettingsScreen, EscapeOrAPressOutsideLeavesTheDocumentAndTheFileAsTheyWere) {
    struct Case {
        const char* what;
        Steps leave;
    } cases[] = {{"Escape", Steps{key(keys::ESCAPE)}}, {"a press outside the panel", click(300, 600)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        add_music({"a.ogg", "b.ogg"});
        open();
        // A copy taken before the steps, as the document itself is shared with the screen.
        const nlohmann::ordered_json before = data->to_json();
        // Changes both a colour and the music before leaving, so a choice written early to the
        // document or the file would be noticed.
        frame(at(BG_SWATCH) + click(800, 280) + Steps{key(keys::RIGHT)} + at(MUSIC_TAB) + Steps{key(keys::DOWN)} +
              c.leave);
        EXPECT_TRUE(back_in_editor());
        EXPECT_EQ(data->to_json(), before);
        EXPECT_EQ(read_bytes(level), NEW_LEVEL);
    }
}

TEST_F(LevelSettingsScreen, MusicIsListedByCharacterCodeWithExactEndings) {
    // The expected list is C.ogg, a.mp3, b.ogg, z.mp3, été.ogg: capitals sort before small letters
    // and the accented name comes last. The upper-case ending, the text file and the name without
    // a dot are left out.
    add_music({"b.ogg", "a.mp3", "C.ogg", "x.OGG", "notes.txt", "z.mp3", "\xc3\xa9t\xc3\xa9.ogg", "mp3"});
    expect_chosen({
        {"Down selects the first file", Steps{key(keys::DOWN)}, "C.ogg"},
        {"Down, Down, Up", Steps{key(keys::DOWN), key(keys::DOWN), key(keys::DOWN), key(keys::UP)}, "a.mp3"},
        {"Down stops at the last file", Steps(6, key(keys::DOWN)), "\xc3\xa9t\xc3\xa9.ogg"},
        {"Up with nothing selected does nothing", Steps{key(keys::UP)}, ""},
        {"a press on the fourth item", click(640, 270 + 44 * 3 + 20), "z.mp3"},
    });
}

// The list offers only what the play-test would play: a folder, a FIFO or a
// link to nothing named like music is left out; a link to a file is music.
TEST_F(LevelSettingsScreen, OnlyMusicThePlaytestWouldPlayIsListed) {
    const std::filesystem::path music = dir / "assets/music";
    // The entries to be left out sort before f.ogg, so if one of them were listed, the first Down
    // would select it instead.
    std::filesystem::create_directories(music / "b.ogg");
    ASSERT_EQ(::mkfifo((music / "c.ogg").c_str(), 0644), 0);
    // A relative target is resolved from the link's own folder, where no nothing.ogg exists.
    std::filesystem::create_symlink("nothing.ogg", music / "d.mp3");
    std::filesystem::create_symlink("c.ogg", music / "e.ogg");
    write_file(music / "f.ogg", "");
    std::filesystem::create_symlink("f.ogg", music / "g.mp3");
    expect_chosen({
        {"Down selects the first file", Steps{key(keys::DOWN)}, "f.ogg"},
        {"Down stops at the last file", Steps(5, key(keys::DOWN)), "g.mp3"},
    });
    // Nothing playable at all.
    std::filesystem::remove(music / "f.ogg");
    open();
    frame(at(MUSIC_TAB) + Steps{move(0, 0)});
    EXPECT_TRUE(shows_sys_text(program(), "No music files found", 14, DIM, 640, 400));
}

TEST_F(LevelSettingsScreen, TheListScrollsByWheelAndToTheSelectedItem) {
    std::vector<std::string> names;
    // Single digits keep the order by character code equal to the numeric order.
    for (int i = 0; i < 10; ++i) names.push_back("track" + std::to_string(i) + ".ogg");
    add_music(names);
    // Ten items of 44 pixels make 440; with 180 as the largest scroll, 260 remain visible, from y
    // 270 to 530. A wheel step is 20 pixels, so three steps put y 290 at 80 within the list, which
    // is item 1. Unscrolled, item 5 spans 490 to 534 and item 6 would start below the list's edge.
    const MusicChoice choices[] = {
        // At the largest scroll, 180, item 4 spans y 266 to 310.
        {"Down to the last file scrolls to 180", Steps(10, key(keys::DOWN)) + click(640, 290), "track4.ogg"},
        {"the wheel stops at 180", Steps{wheel(-100)} + click(640, 290), "track4.ogg"},
        {"three steps toward the user scroll 60", Steps{wheel(-3)} + click(640, 290), "track1.ogg"},
        {"the wheel stops at 0", Steps{wheel(-3), wheel(50)} + click(640, 290), "track0.ogg"},
        // Item 5 reaches past the list over the Save button and wins there.
        {"an item below the list covers Save", click(640, 532), "track5.ogg"},
        {"the item past the list's bottom edge is not there", click(640, 540) + Steps{key(keys::ESCAPE)}, nullptr},
    };
    for (const MusicChoice& c : choices) {
        SCOPED_TRACE(c.what);
        open();
        frame(at(MUSIC_TAB) + c.steps);
        // Had the press missed Save, the Escape after it would have left without writing, and the
        // missing key would fail this comparison.
        if (!c.music) {
            // The press hit Save: the file was written without music.
            EXPECT_EQ(saved_settings()["music"], "");
            continue;
        }
        // Shows that the press on an item did not also reach the Save button beneath it.
        ASSERT_TRUE(on_screen());
        frame({key(keys::RETURN)});
        EXPECT_EQ(saved_settings()["music"], c.music);
    }
}

TEST_F(LevelSettingsScreen, TheSelectedItemShowsWhereTheScrollPutsIt) {
    constexpr Color SELECTED{70, 70, 110};
    for (int count : {10, 5}) {
        SCOPED_TRACE(count);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back("t" + std::to_string(i) + ".ogg");
        // Otherwise the ten files of the first pass would still be listed in the second.
        std::filesystem::remove_all(dir / "assets/music");
        add_music(names);
        open();
        frame(at(MUSIC_TAB) + Steps(static_cast<std::size_t>(count), key(keys::DOWN)) + Steps{move(0, 0)});
        // 10 files: the last at scroll 180 spans 486..530; 5 files do not scroll.
        int top = count == 10 ? 486 : 270 + 44 * 4;
        EXPECT_TRUE(same_rgb(pixel(700, top + 5), SELECTED));
        EXPECT_TRUE(same_rgb(pixel(700, top + 38), SELECTED));
        EXPECT_FALSE(same_rgb(pixel(700, top - 5), SELECTED));
        EXPECT_TRUE(shows_sys_text(program(), "t" + std::to_string(count - 1), 13, WHITE, 400, top + 22,
                                   Anchor::MidLeft));
        EXPECT_TRUE(shows_sys_text(program(), "\u2713", 13, ACCENT, 870, top + 22, Anchor::MidRight));
    }
}

TEST_F(LevelSettingsScreen, NoMusicFilesFoundWithAMissingOrEmptyFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool folder;
        bool message;
    } cases[] = {
        {"missing folder", {}, false, true},
        {"empty folder", {}, true, true},
        {"no music among the files", {"song.wav", "tune.OGG"}, true, true},
        {"one file", {"song.mp3"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "assets/music");
        if (c.folder) add_music(c.files);
        open();
        frame(at(MUSIC_TAB) + Steps{move(0, 0)});
        EXPECT_EQ(static_cast<bool>(shows_sys_text(program(), "No music files found", 14, DIM, 640, 400)), c.message);
    }
}

TEST_F(LevelSettingsScreen, SlidersShowTheirFillsAndValues) {
    open();
    // Pressing green makes it the edited component, so Tab moves on to blue and Left takes it from
    // 80 to 75.
    frame(at(BG_SWATCH) + click(860, 280) + click(740, 310) + Steps{key(keys::TAB), key(keys::LEFT)} +
          Steps{move(0, 0)});
    // Red 236 fills 259 pixels, green 127 fills 139; blue 75 fills 82.
    struct Case {
        int y;
        int fill_w;
        Color fill;
        const char* value;
    } cases[] = {{270, 259, {236, 0, 0}, "236"}, {300, 139, {0, 127, 0}, "127"}, {330, 82, {0, 0, 75}, "75"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Samples just inside and just past the fill's end, at the row's middle; the width is
        // value * 280 / 255 rounded down.
        EXPECT_TRUE(same_rgb(pixel(600 + c.fill_w - 3, c.y + 12), c.fill));
        EXPECT_TRUE(same_rgb(pixel(600 + c.fill_w + 1, c.y + 12), Color{20, 20, 35}));
        EXPECT_TRUE(shows_sys_text(program(), c.value, 12, WHITE, 910, c.y + 12, Anchor::MidLeft));
    }
    // The component under the keys is outlined.
    EXPECT_TRUE(same_rgb(pixel(740, 330), ACCENT));
    EXPECT_TRUE(same_rgb(pixel(740, 300), Color{60, 60, 95}));
    EXPECT_TRUE(same_rgb(pixel(BG_SWATCH.x, BG_SWATCH.y), Color{236, 127, 75}));
}

TEST_F(LevelSettingsScreen, StoredValuesThatAreNoColourShowTheDefaultAndStayUntilChosen) {
    // A string, a component above 255 and a number as music: each key is present but unusable,
    // unlike the missing keys that a save fills in.
    const std::string odd =
        "{\n  \"name\": \"Odd\",\n  \"objects\": [],\n  \"settings\": {\n    \"bg_color\": \"red\",\n"
        "    \"ground_color\": [\n      1,\n      2,\n      300\n    ],\n    \"music\": 5\n  }\n}";
    open(odd);
    EXPECT_TRUE(same_rgb(pixel(BG_SWATCH.x, BG_SWATCH.y), Color{50, 50, 80}));
    EXPECT_TRUE(same_rgb(pixel(GROUND_SWATCH.x, GROUND_SWATCH.y), Color{60, 80, 140}));
    frame(at(SAVE));
    EXPECT_EQ(read_bytes(level), odd) << "Save without a choice keeps what was stored";

    open(odd);
    // The key starts from the default on show, 60 to 65, and replaces the whole stored triple; the
    // two settings not chosen keep their odd values.
    frame(at(GROUND_SWATCH) + Steps{key(keys::RIGHT), key(keys::RETURN)});
    auto s = saved_settings();
    EXPECT_EQ(s["bg_color"], "red");
    EXPECT_EQ(s["ground_color"], nlohmann::ordered_json({65, 80, 140}));
    EXPECT_EQ(s["music"], 5);
}

TEST_F(LevelSettingsScreen, AFailedSaveIsShownAndTheScreenKeepsTheChoices) {
    // The folder does not exist yet, which makes the save fail until it is created below.
    std::filesystem::path unwritable = dir / "gone/level1.json";
    open(NEW_LEVEL, unwritable);
    const nlohmann::ordered_json before = data->to_json();
    frame(at(BG_SWATCH) + Steps{key(keys::RIGHT)} + at(SAVE) + Steps{move(0, 0)});
    EXPECT_TRUE(on_screen());
    EXPECT_EQ(data->to_json(), before) << "the document stays as the editor left it";
    EXPECT_TRUE(any_pixel(program().screen, Rect{400, 620, 480, 24}, RED));
    EXPECT_TRUE(same_rgb(pixel(BG_SWATCH.x, BG_SWATCH.y), Color{55, 50, 80}));

    std::filesystem::create_directories(unwritable.parent_path());
    // Return alone saves the colour chosen before the failure, so the choice was kept.
    frame({key(keys::RETURN)});
    EXPECT_TRUE(back_in_editor());
    EXPECT_EQ((*load_level(unwritable)->member("settings"))["bg_color"], nlohmann::ordered_json({55, 50, 80}));
}

TEST_F(LevelSettingsScreen, SaveWritesTheEditorsUnsavedChangesToo) {
    open();
    // Plays the part of an editor change that has not been saved yet.
    data->editable_objects().push_back("block", 3, 9);
    frame(at(SAVE));
    EXPECT_EQ(load_level(level)->to_json()["objects"], data->to_json()["objects"]);
}

TEST_F(LevelSettingsScreen, ClosingTheWindowLetsTheEditorKeepItsWork) {
    open();
    // Calls the program directly, since the fixture's frame() asserts that the program goes on.
    EXPECT_FALSE(program().frame(std::vector<Event>{Event::quit()}));
    EXPECT_EQ(editor->quits, 1);
    EXPECT_EQ(read_bytes(level), NEW_LEVEL);
}

}  // namespace
