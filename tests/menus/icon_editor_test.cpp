/*
 * Runs the icon editor as the scene of a whole program: the fixture feeds it frames of clicks,
 * wheel steps and keys, then reads back the chosen icons, the pixels and the drawn text. Presses
 * are aimed with written-out layout numbers, not by asking the layout code. The choices are read
 * from the App, which outlives the editor, so they carry over when open() puts a new editor in
 * place.
 */
#include <gtest/gtest.h>

#include "support/program_run.hpp"
#include "menus/icon_editor.hpp"
#include "menus/main_menu.hpp"

using namespace program_run;

namespace {

constexpr Color SELECTED_FILL{70, 70, 120};
constexpr Color IDLE_FILL{30, 30, 50};

// Tab 0 spans x 375 to 503 and y 130 to 264, which puts its centre at (439, 197).
Point tab_centre(int i) { return {375 + 134 * i + 64, 197}; }
// A point inside card i at scroll 0, clear of its icon.
Point card_point(int i) { return {222 + 122 * (i % 5) + 6, 282 + 122 * (i / 5) + 54}; }

class IconEditorScreen : public ProgramRun {
protected:

    // start() has to come before open(), which reaches into the running program's app.
    void SetUp() override {
        use_shipped_font();
        start();
        open();
    }
    // The empty frame lets the new editor draw itself before a test reads a pixel.
    void open() {
        program().app.scene = std::make_shared<IconEditor>(program().app);
        frame({});
    }
    // ASSERT_TRUE returns only from this helper, so after a failed frame the test itself carries
    // on.
    void frame(const Steps& steps) { ASSERT_TRUE(ProgramRun::frame(steps)); }
    Steps at(Point p) { return click(p.x, p.y); }
    Color pixel(Point p) { return program().screen.get_at(p.x, p.y); }
    // Returns a copy in the order cube, ship, ball, wave.
    std::array<std::string, 4> chosen() {
        App& a = program().app;
        return a.chosen_icons;
    }
};

TEST_F(IconEditorScreen, ACardPressChoosesAtOnceForItsModeOnly) {
    // The rows share one editor, so each starts from the tab and the choices the row before it
    // left, and their order matters. In the last row x 900 lies right of the fifth column, which
    // ends at 818, and x 200 lies left of the first, which starts at 222.
    struct Case {
        const char* what;
        Steps steps;
        std::array<std::string, 4> want;
    } cases[] = {
        {"nothing pressed", {}, {"cube7", "ship1", "ball1", "wave1"}},
        {"the fourth cube", at(card_point(3)), {"cube11", "ship1", "ball1", "wave1"}},
        {"the third ship, then the ball tab", at(tab_centre(1)) + at(card_point(2)) + at(tab_centre(2)),
         {"cube11", "ship3", "ball1", "wave1"}},
        {"no ship on the fourth place or the second row", at(tab_centre(1)) + at(card_point(3)) + at(card_point(5)),
         {"cube11", "ship3", "ball1", "wave1"}},
        {"the last wave", at(tab_centre(3)) + at(card_point(9)), {"cube11", "ship3", "ball1", "wave10"}},
        {"the preview panel and an empty place do nothing",
         at(Point{1178, 400}) + at(Point{900, 336}) + at(Point{200, 600}), {"cube11", "ship3", "ball1", "wave10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(c.steps);
        EXPECT_EQ(chosen(), c.want);
    }
}

TEST_F(IconEditorScreen, TheWheelScrollsTheCardsAndATabPressResetsIt) {
    // At scroll 112 the first ball row lies wholly above the card area, yet a
    // press there still hits it; (230, 300) then lies on the second row.
    struct Case {
        // A wheel step is 28 pixels, so four give 112: the first row then spans y 170 to 278 and
        // the second 292 to 400. Ten steps down and six up end at 112 again.
        const char* what;
        Steps steps;
        const char* ball;
    } cases[] = {
        {"a hidden card is hit by its rectangle", Steps{wheel(-4)} + click(230, 200), "ball1"},
        {"the second row moved up", Steps{wheel(-4)} + click(230, 300), "ball6"},
        {"the current tab resets the scroll", Steps{wheel(-4)} + at(tab_centre(2)) + click(230, 300), "ball1"},
        {"never above the top", Steps{wheel(3)} + click(230, 300), "ball1"},
        {"back down again", Steps{wheel(-10), wheel(6)} + click(230, 300), "ball6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        // The third ball is chosen first, because ball1 is also the starting choice and would
        // otherwise pass without any press landing.
        frame(at(tab_centre(2)) + at(card_point(2)) + c.steps);
        EXPECT_EQ(program().app.chosen_icon(GameMode::Ball), c.ball);
    }
}

TEST_F(IconEditorScreen, TheSelectedCardStandsOutAndTheCardsAreClipped) {
    // The pointer ends in the corner, so no card is read while lying under it.
    frame(at(tab_centre(3)) + at(card_point(7)) + Steps{move(0, 0)});
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(same_rgb(pixel(card_point(i)), i == 7 ? SELECTED_FILL : IDLE_FILL)) << "card " << i;
    }
    // Card 7 starts at (466, 404); this probes the middle of its top edge, one pixel down.
    EXPECT_TRUE(same_rgb(pixel(Point{466 + 54, 404 + 1}), ACCENT)) << "the selected card's outline";
    // Five steps put the second row at y 264: its top 18 pixels are clipped.
    frame(Steps{wheel(-5)});
    // The scroll is now 140 and x 228 is in the first column. Card 5 spans 264 to 372, so y 300
    // shows it while 275 is above the area's top at 282; card 0 would span 142 to 250.
    EXPECT_TRUE(same_rgb(pixel(Point{228, 300}), IDLE_FILL));
    EXPECT_FALSE(same_rgb(pixel(Point{228, 275}), IDLE_FILL));
    EXPECT_FALSE(same_rgb(pixel(Point{228, 200}), IDLE_FILL)) << "the first row is gone";
}

TEST_F(IconEditorScreen, ThePreviewNamesTheChoiceAndSumsUpAllFour) {
    frame(at(card_point(3)) + at(tab_centre(3)) + at(card_point(9)) + Steps{move(0, 0)});
    EXPECT_TRUE(shows_bitmap_text(program(), "WAVE 10", 14, ACCENT, 1178, 312));
    const char* lines[] = {"Cube: cube11", "Ship: ship1", "Ball: ball1", "Wave: wave10"};
    for (int i = 0; i < 4; ++i) {
        // The open tab's line is accented and the others are dim; they lie 18 pixels apart, so the
        // wave line is at 350 + 54 = 404.
        EXPECT_TRUE(shows_sys_text(program(), lines[i], 11, i == 3 ? ACCENT : DIM, 1096, 350 + 18 * i,
                                   Anchor::MidLeft))
            << lines[i];
    }
    // Changing the tab moves the accent and the caption to the cube without touching a choice.
    frame(at(tab_centre(0)) + Steps{move(0, 0)});
    EXPECT_TRUE(shows_bitmap_text(program(), "CUBE 11", 14, ACCENT, 1178, 312));
    EXPECT_TRUE(shows_sys_text(program(), lines[0], 11, ACCENT, 1096, 350, Anchor::MidLeft));
    EXPECT_TRUE(shows_sys_text(program(), lines[3], 11, DIM, 1096, 404, Anchor::MidLeft));
}

TEST_F(IconEditorScreen, EscapeKeepsTheChoicesAndAReopenedEditorShowsThem) {
    frame(at(tab_centre(1)) + at(card_point(1)) + Steps{key(keys::ESCAPE)});
    EXPECT_NE(dynamic_cast<MainMenu*>(program().app.scene.get()), nullptr);
    EXPECT_EQ(program().app.chosen_icon(GameMode::Ship), "ship2");
    // The editor that took the ship press is gone, so the new one can only know ship2 from the
    // App.
    open();
    frame({move(0, 0)});
    EXPECT_TRUE(same_rgb(pixel(card_point(0)), SELECTED_FILL)) << "the cube tab again, with cube7 chosen";
    EXPECT_TRUE(shows_sys_text(program(), "Ship: ship2", 11, DIM, 1096, 368, Anchor::MidLeft));
}

}  // namespace
