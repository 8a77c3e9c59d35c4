// The F1 help as a user meets it: over the screen, gone again without a
// trace, and never in the way of a name being typed.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/level_cells.hpp"
#include "support/tool_run.hpp"

namespace {

constexpr const char* F1 = "#1073741882";

class HelpDrive : public tool_run::BaseFolderTest {
protected:
    HelpDrive() {
        std::ofstream(level) << level_cells::level_text({{"block", 3, 9}});
    }
    // The editor's picture at frame `frame` after the script.
    std::string shot(const std::string& script, int frame, const std::string& name) {
        const auto r = run("drive", {write(name + ".txt", script), "--base", base, "--open", level, "--frames",
                                     std::to_string(frame), "--shot", std::to_string(frame) + ":" + path(name)});
        EXPECT_EQ(r.status, 0) << r.err;
        return read_bytes(path(name));
    }
};

TEST_F(HelpDrive, F1ShowsTheHelpAndF1OrEscapeHidesItLeavingThePictureAsItWas) {
    const std::string before = shot("1 move 600 300\n", 8, "before.png");
    const std::string shown = shot(std::string("1 move 600 300\n3 key ") + F1 + "\n", 8, "shown.png");
    const std::string f1_again = shot(std::string("1 move 600 300\n3 key ") + F1 + "\n5 key " + F1 + "\n", 8, "f1.png");
    const std::string bytes = read_bytes(level);
    const std::string escaped =
        shot(std::string("1 move 600 300\n3 key ") + F1 + "\n5 key Escape\n", 8, "escape.png");
    EXPECT_FALSE(before == shown);
    EXPECT_TRUE(before == f1_again);
    // That Escape only hid the help: the editor stays and writes nothing.
    EXPECT_TRUE(before == escaped);
    EXPECT_EQ(read_bytes(level), bytes);
}

TEST_F(HelpDrive, WhileTheHelpShowsAClickOnTheGridPlacesNothing) {
    shot(std::string("1 move 400 500\n3 key ") + F1 + "\n4 down left\n5 up left\n6 key " + F1 +
             "\n7 hold ctrl\n8 key s\n9 release ctrl\n",
         10, "click.png");
    const std::vector<level_cells::ObjectCell> want{{"block", 3, 9}};
    EXPECT_EQ(level_cells::read(level), want);
}

TEST_F(HelpDrive, F1TypedIntoTheLevelsNameIsNoCommand) {
    // The name box has the keyboard from frame 3; the same session with F1
    // pressed in it draws the same.
    const std::string naming = "1 move 100 18\n2 down left\n3 up left\n";
    const std::string without = shot(naming, 8, "without.png");
    const std::string with = shot(naming + "5 key " + F1 + "\n", 8, "with.png");
    EXPECT_TRUE(without == with);
}

TEST_F(HelpDrive, F1InThePlayTestPausesItUnderTheHelpAndF1OrEscapePlaysOn) {
    // Space starts the play-test at frame 1.
    const std::string play = "1 key Space\n";
    const std::string frame_20 = shot(play, 20, "frame20.png");
    const std::string frame_30 = shot(play, 30, "frame30.png");
    const std::string shown = shot(play + "10 key " + F1 + "\n", 30, "paused.png");
    // Ten frames under the help (11 to 20): at frame 30 the play is where
    // it is at frame 20 without them.
    const std::string f1_again = shot(play + "11 key " + F1 + "\n21 key " + F1 + "\n", 30, "f1.png");
    const std::string escaped = shot(play + "11 key " + F1 + "\n21 key Escape\n", 30, "escape.png");
    EXPECT_FALSE(frame_20 == frame_30);
    EXPECT_FALSE(shown == frame_30);
    EXPECT_TRUE(f1_again == frame_20);
    // That Escape only hid the help: the play-test goes on.
    EXPECT_TRUE(escaped == frame_20);
}

}  // namespace
