// Undo and redo in the editor, driven as a user does: a stroke is one step,
// steps go back across saves, and every kind of change is one.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/level_cells.hpp"
#include "support/tool_run.hpp"

namespace {

using level_cells::ObjectCell;

// A press at (3, 9), moved over (4, 9) and (5, 9), released: one stroke.
constexpr const char* STROKE = "1 move 250 516\n2 down left\n3 move 310 516\n4 move 370 516\n5 up left\n";
// A single click placing at (8, 9).
constexpr const char* CLICK = "6 move 550 516\n7 down left\n8 up left\n";

struct UndoCase {
    const char* name;
    std::string keys;  // from frame 10, each with Ctrl held
    std::vector<ObjectCell> left;
};

class UndoDrive : public tool_run::BaseFolderTest {
protected:
    UndoDrive() {
        std::ofstream(level) << level_cells::level_text({{"spike", 1, 9}});
    }
    void drive(const std::string& script) {
        const auto r = run("drive", {write("s.txt", script), "--base", base, "--open", level});
        ASSERT_EQ(r.status, 0) << r.err;
    }
};

TEST_F(UndoDrive, AStrokeIsOneStepAndRedoAndSavesFollowTheSteps) {
    const std::vector<ObjectCell> all{{"block", 3, 9}, {"block", 4, 9}, {"block", 5, 9}, {"block", 8, 9},
                                      {"spike", 1, 9}};
    const std::vector<ObjectCell> stroke_only{{"block", 3, 9}, {"block", 4, 9}, {"block", 5, 9}, {"spike", 1, 9}};
    const std::vector<ObjectCell> none{{"spike", 1, 9}};
    const UndoCase cases[] = {
        {"one undo takes the click", "z", stroke_only},
        {"two undos take the whole stroke", "z z", none},
        {"Ctrl+Y redoes", "z z y", stroke_only},
        {"Ctrl+Shift+Z redoes", "z z Z", stroke_only},
        {"undo after a save goes back across it", "s z", stroke_only},
        {"an undo past the first step does nothing", "z z z z", none},
        {"a new edit drops the redo steps", "z z y", stroke_only},
    };
    for (const UndoCase& c : cases) {
        std::ofstream(level) << level_cells::level_text({{"spike", 1, 9}});
        std::string script = std::string(STROKE) + CLICK + "9 hold ctrl\n";
        int f = 10;
        auto line = [&script, &f](const std::string& event) { script += std::to_string(f++) + " " + event + "\n"; };
        for (char k : c.keys) {
            if (k == ' ') continue;
            if (k == 'Z') {
                line("hold shift");
                line("key z");
                line("release shift");
            } else {
                line(std::string("key ") + k);
            }
        }
        line("key s");
        line("release ctrl");
        drive(script);
        EXPECT_EQ(level_cells::read(level), c.left) << c.name;
    }
}

TEST_F(UndoDrive, ANewEditAfterUndosDropsTheStepsUndone) {
    // Undo the click, place at (10, 9) instead, then Ctrl+Y has nothing to redo.
    drive(std::string(STROKE) + CLICK +
          "9 hold ctrl\n10 key z\n11 release ctrl\n12 move 670 516\n13 down left\n14 up left\n"
          "15 hold ctrl\n16 key y\n17 key s\n18 release ctrl\n");
    const std::vector<ObjectCell> want{{"block", 3, 9}, {"block", 4, 9}, {"block", 5, 9}, {"block", 10, 9},
                                       {"spike", 1, 9}};
    EXPECT_EQ(level_cells::read(level), want);
}

TEST_F(UndoDrive, ErasingRotatingAndMovingAreUndoneToTheSameFile) {
    const std::string before = level_cells::level_text({{"spike", 1, 9}, {"block", 2, 9}, {"block", 3, 9}});
    std::ofstream(level) << before;
    // Save once so the file is in the program's form, keep its bytes.
    drive("1 hold ctrl\n2 key s\n3 release ctrl\n");
    const std::string saved = read_bytes(level);
    // Right-drag erase over (2, 9) and (3, 9); the edit tab: rotate (1, 9),
    // then move it to (1, 8); four undos, save.
    drive("1 move 190 516\n2 down right\n3 move 250 516\n4 up right\n"
          "5 move 35 146\n6 down left\n7 up left\n8 move 320 670\n9 down left\n10 up left\n"
          "11 move 130 516\n12 down left\n13 up left\n14 move 90 670\n15 down left\n16 up left\n"
          "17 move 130 516\n18 down left\n19 move 130 456\n20 up left\n"
          "21 hold ctrl\n22 key z\n23 key z\n24 key z\n25 key s\n26 release ctrl\n");
    EXPECT_EQ(read_bytes(level), saved);
}

TEST_F(UndoDrive, TheSettingsSaveARenameAndAVersionLoadAreStepsToo) {
    std::ofstream(level) << level_cells::level_text({{"spike", 1, 9}}, "Old");
    drive("1 hold ctrl\n2 key s\n3 release ctrl\n");
    const std::string saved = read_bytes(level);
    // Rename to "OldX"; the gear, the ground swatch, Right, Return (Save);
    // then two undos and a save.
    drive("1 move 100 18\n2 down left\n3 up left\n4 key x\n4 text x\n5 key Return\n"
          "6 move 1218 18\n7 down left\n8 up left\n9 move 480 365\n10 down left\n11 up left\n"
          "12 key Right\n13 key Return\n14 hold ctrl\n15 key z\n16 key z\n17 key s\n18 release ctrl\n");
    EXPECT_EQ(read_bytes(level), saved);
    // A version loaded with Ctrl+H and undone leaves the level as it was.
    drive("1 move 310 516\n2 down left\n3 up left\n4 hold ctrl\n5 key s\n6 key h\n7 release ctrl\n"
          "8 move 640 175\n9 down left\n10 up left\n11 hold ctrl\n12 key z\n13 key s\n14 release ctrl\n");
    const std::vector<ObjectCell> want{{"block", 4, 9}, {"spike", 1, 9}};
    EXPECT_EQ(level_cells::read(level), want);
}

TEST_F(UndoDrive, CtrlZWhileTheNameIsTypedIsNoUndo) {
    // A block placed; the name box; Ctrl+Z there; Return ends the name; save.
    drive("1 move 310 516\n2 down left\n3 up left\n4 move 100 18\n5 down left\n6 up left\n"
          "7 hold ctrl\n8 key z\n9 release ctrl\n10 key Return\n11 hold ctrl\n12 key s\n13 release ctrl\n");
    const std::vector<ObjectCell> want{{"block", 4, 9}, {"spike", 1, 9}};
    EXPECT_EQ(level_cells::read(level), want);
}

}  // namespace
