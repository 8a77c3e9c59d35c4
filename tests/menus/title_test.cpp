/*
 * Checks the title screen and the menus behind it by pixel and by click: where the logo and
 * buttons are drawn, which points count as a hit, and which scene is current afterwards. Tests
 * that measure pictures first write plain one-colour sprites, so an edge shows as an exact change
 * of colour. The others run without sprites, since buttons react at the same places either way.
 */
#include <gtest/gtest.h>

#include "media/test_pictures.hpp"
#include "support/program_run.hpp"
#include "menus/editor_menu.hpp"
#include "menus/icon_editor.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"
#include "menus/settings_screen.hpp"

namespace {

constexpr Color LOGO_GREEN{0, 255, 0};

class Title : public ProgramRun {
protected:
    void write_sprite(const std::string& name, int w, int h, Color c) {
        write_png(dir / "assets" / "sprites" / "menu" / name, w, h, c);
    }
    // The logo's top edge: the first row of its colour down column 640.
    int logo_top() {
        for (int y = 0; y < 720; ++y)
            if (screen().get_at(640, y) == LOGO_GREEN) return y;
        return -1;
    }
};

TEST_F(Title, TheProgramStartsOnTheTitleScreenWithItsLogoInTheMiddlePosition) {
    write_sprite("logo.png", 708, 72, LOGO_GREEN);
    frame();
    ASSERT_NE(scene_as<MainMenu>(), nullptr);
    // 708 x 72 centred on (640, 180).
    EXPECT_EQ(screen().get_at(286, 144), LOGO_GREEN);
    EXPECT_EQ(screen().get_at(993, 215), LOGO_GREEN);
    EXPECT_NE(screen().get_at(285, 144), LOGO_GREEN);
    EXPECT_NE(screen().get_at(286, 143), LOGO_GREEN);
    EXPECT_NE(screen().get_at(994, 215), LOGO_GREEN);
    EXPECT_NE(screen().get_at(993, 216), LOGO_GREEN);

    // It sinks over the next frames, and every new title screen starts in the middle again.
    for (int i = 0; i < 51; ++i) frame();
    // The top edge has gone from 144 to 149, five pixels down.
    EXPECT_EQ(logo_top(), 149);
    click_at(550, 420);
    ASSERT_NE(scene_as<EditorMenu>(), nullptr);
    press_key(keys::ESCAPE);
    ASSERT_NE(scene_as<MainMenu>(), nullptr);
    EXPECT_EQ(logo_top(), 144);
}

TEST_F(Title, AButtonGrowsOnlyWhileThePointerIsInsideItsUnscaledRectangle) {
    write_sprite("make.png", 128, 128, WHITE);
    write_sprite("settings.png", 64, 64, WHITE);
    // Unscaled, the 128-pixel button covers 486 to 613 across and 356 to 483 down. Enlarged to 135
    // it reaches from 483 to 617 across.
    move_to(486, 356);  // the editor button's top-left pixel
    // 135 x 135 about (550, 420).
    EXPECT_EQ(screen().get_at(483, 353), WHITE);
    EXPECT_EQ(screen().get_at(617, 487), WHITE);
    EXPECT_NE(screen().get_at(482, 353), WHITE);

    // The button is still enlarged from the last move and covers this point, but the hit test uses
    // the unscaled rectangle, so it shrinks back.
    move_to(485, 356);  // on the enlarged rim's place, outside the button
    EXPECT_NE(screen().get_at(483, 353), WHITE);
    EXPECT_EQ(screen().get_at(486, 356), WHITE);
    EXPECT_NE(screen().get_at(485, 356), WHITE);

    move_to(1198, 50);  // settings: 73 x 73 about (1230, 50)
    EXPECT_EQ(screen().get_at(1194, 14), WHITE);
    move_to(1197, 50);
    EXPECT_NE(screen().get_at(1194, 14), WHITE);
    EXPECT_EQ(screen().get_at(1198, 18), WHITE);
}

struct ClickCase {
    int x, y;
    const char* opens;  // "" for staying on the title screen
};

// Many points sit on an edge: 1198 is the settings button's first column and 1197 is outside it,
// 614 is just right of the editor button, 665 just left of the icon editor's, and y 484 just below
// the bottom row.
TEST_F(Title, EachButtonOpensItsScreenAndNothingElseDoes) {
    const std::vector<ClickCase> cases = {
        {550, 420, "editor menu"}, {730, 420, "icon editor"}, {1198, 50, "settings"}, {1197, 50, ""},
        {614, 420, ""},            {665, 420, ""},            {640, 180, ""},         {1261, 81, "settings"},
        {1262, 50, ""},            {486, 484, ""},
    };
    for (const ClickCase& c : cases) {
        // A click may have left the title screen, so each case starts from a new one.
        app().scene = std::make_shared<MainMenu>(app());
        click_at(c.x, c.y);
        const std::string opened = scene_as<EditorMenu>()   ? "editor menu"
                                   : scene_as<IconEditor>() ? "icon editor"
                                   : scene_as<::SettingsScreen>() ? "settings"
                                   : scene_as<MainMenu>()   ? ""
                                                            : "something else";
        EXPECT_EQ(opened, c.opens) << c.x << "," << c.y;
    }
}

TEST_F(Title, KeysAndOtherButtonsDoNothingOnTheTitleScreen) {
    auto* title = scene_as<MainMenu>();
    press_key(keys::ESCAPE);
    press_key(keys::RETURN);
    // Neither pressing button 3 nor releasing button 1 without its press opens the editor menu.
    frame_at(550, 420, {Event::mouse_down(550, 420, 3), Event::mouse_up(550, 420, 1)});
    EXPECT_EQ(app().scene.get(), title);
}

TEST_F(Title, TheEditorMenuLeadsToTheListAndBackAndMapPacksStays) {
    click_at(550, 420);
    auto* menu = scene_as<EditorMenu>();
    ASSERT_NE(menu, nullptr);
    click_at(730, 360);  // Map Packs
    EXPECT_EQ(app().scene.get(), menu);
    // One column past the Create button, which ends at 613; the right-button press after it lands
    // inside but must not open the list either.
    click_at(614, 360);
    frame_at(550, 360, {Event::mouse_down(550, 360, 3)});
    EXPECT_EQ(app().scene.get(), menu);
    click_at(550, 360);  // Create
    ASSERT_NE(scene_as<LevelList>(), nullptr);
    press_key(keys::ESCAPE);
    ASSERT_NE(scene_as<EditorMenu>(), nullptr);
    press_key(keys::ESCAPE);
    EXPECT_NE(scene_as<MainMenu>(), nullptr);
}

TEST_F(Title, WithoutAnyPictureTheScreensStillDrawTheirPlaceholders) {
    frame();
    // The background placeholder blended over DARK, darkened by 100.
    EXPECT_NE(screen().get_at(5, 5), DARK);
    const Color corner = screen().get_at(5, 5);
    EXPECT_GT(corner.r, corner.g);  // magenta shows through
    EXPECT_NE(screen().get_at(550, 420), corner);  // a button placeholder over it
    // One column left of the button the plain background shows, so the placeholder begins where
    // the real picture would, at 486.
    EXPECT_EQ(screen().get_at(485, 420), corner);
}

}  // namespace
