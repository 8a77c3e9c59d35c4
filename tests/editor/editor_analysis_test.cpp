// The analysis in the editor as a user meets it: R shows it and keeps the
// choice, T plays from the view and Escape comes back to it, and both are
// letters while the name is typed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "editor_support.hpp"
#include "playtest/playtest.hpp"
#include "playtest/solver/level_analysis.hpp"
#include "playtest/solver/solver.hpp"

namespace {

using Json = nlohmann::ordered_json;

// A flat run with a spike now and then, long enough to scroll along.
std::string spiked_level() {
    Json objects = Json::array();
    for (int gx = 12; gx < 120; gx += 9) objects.push_back(object_of("spike", gx, 9));
    return Json{{"name", "Spikes"}, {"objects", objects}, {"settings", {{"speed", 1}}}}.dump();
}

class EditorAnalysis : public EditorSession {
protected:
    std::filesystem::path settings_file() const { return dir.path() / "settings.json"; }
};

TEST_F(EditorAnalysis, RShowsTheAnalysisAndKeepsTheChoiceForTheNextEditor) {
    open(spiked_level());
    EXPECT_FALSE(editor->analysis_shown());
    press_key('r');
    EXPECT_TRUE(editor->analysis_shown());
    EXPECT_EQ(Json::parse(read_bytes(settings_file())), Json({{"editor_analysis", true}}));
    // The next editor opened shows it from the start.
    open(spiked_level());
    EXPECT_TRUE(editor->analysis_shown());
    press_key('r');
    EXPECT_FALSE(editor->analysis_shown());
    EXPECT_EQ(Json::parse(read_bytes(settings_file())), Json({{"editor_analysis", false}}));
}

TEST_F(EditorAnalysis, TheChoiceLeavesTheOtherSettingsAsTheyStand) {
    program_run::write_file(settings_file(), R"({"music_volume": 0.2, "mine": [1]})");
    open(spiked_level());
    press_key('r');
    EXPECT_EQ(Json::parse(read_bytes(settings_file())),
              Json({{"music_volume", 0.2}, {"mine", {1}}, {"editor_analysis", true}}));
}

TEST_F(EditorAnalysis, TPlaysFromASecondBeforeTheViewWaitingForThePressAndEscapeComesBack) {
    open(spiked_level());
    press_key('r');
    // Forty cells on, zoomed out once.
    for (int i = 0; i < 8; ++i) turn_wheel(5);
    ASSERT_TRUE(run("1 move 700 300\n2 hold ctrl\n3 wheel -1\n4 release ctrl\n"));
    const int camera = editor->camera_x();
    const int cell = editor->cell_px();
    const int column = camera / CELL;
    ASSERT_GT(column, 20);
    press_key('t');
    Playtest* playtest = scene_as<Playtest>();
    ASSERT_NE(playtest, nullptr);
    // At the view's first column or before it, in the analysed run's state.
    const int start_column = box_column(playtest->sim());
    EXPECT_LE(start_column, column);
    EXPECT_GT(start_column, column - 20);
    // Standing still until the jump control comes.
    PlaytestSim unpressed = playtest->sim();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(playtest->sim().player_rect().x, unpressed.player_rect().x);
    // The first press only starts it: the run goes on as with no press.
    press_key(keys::SPACE, " ");
    for (int i = 0; i < 5; ++i) frame();
    for (int i = 0; i < 6; ++i) unpressed.play_frame({});
    EXPECT_EQ(playtest->sim().player_rect().x, unpressed.player_rect().x);
    EXPECT_EQ(playtest->sim().player_rect().y, unpressed.player_rect().y);
    press_key(keys::ESCAPE);
    EXPECT_EQ(scene_as<LevelEditor>(), editor.get());
    EXPECT_EQ(editor->camera_x(), camera);
    EXPECT_EQ(editor->cell_px(), cell);
}

TEST_F(EditorAnalysis, TPlaysFromTheViewAlsoWithTheAnalysisHidden) {
    open(spiked_level());
    for (int i = 0; i < 6; ++i) turn_wheel(5);
    const int column = editor->camera_x() / CELL;
    press_key('t');
    Playtest* playtest = scene_as<Playtest>();
    ASSERT_NE(playtest, nullptr);
    // With no analysis to hand over, the start is the one found afresh.
    const ColumnLeadIn lead = start_before_column(editor->open_level().document(), column);
    EXPECT_EQ(playtest->sim().player_rect().x, lead.sim.player_rect().x);
    EXPECT_EQ(playtest->sim().player_rect().y, lead.sim.player_rect().y);
}

TEST_F(EditorAnalysis, RAndTAreLettersWhileTheNameIsTyped) {
    open(R"({"name": "", "objects": [], "settings": {"speed": 1}})");
    ASSERT_TRUE(run("1 move 100 18\n2 down left\n3 up left\n"));
    ASSERT_TRUE(editor->name_field().editing());
    for (char c : std::string("rtRT")) {
        const Keycode k = static_cast<Keycode>(std::tolower(c));
        press_key(k, std::string(1, c));
    }
    press_key(keys::RETURN);
    EXPECT_EQ(scene_as<LevelEditor>(), editor.get());
    EXPECT_FALSE(editor->analysis_shown());
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    EXPECT_EQ(file()["name"], "rtRT");
}

}  // namespace
