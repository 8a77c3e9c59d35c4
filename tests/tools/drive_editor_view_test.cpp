// The editor's view controls as a user drives them: zoom and the jumps to
// the level's two ends.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/level_cells.hpp"
#include "support/tool_run.hpp"

namespace {

class EditorViewDrive : public tool_run::BaseFolderTest {
protected:
    void make_level(const std::vector<level_cells::ObjectCell>& objects) {
        std::ofstream(level) << level_cells::level_text(objects);
    }
    tool_run::Result drive(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{write("s.txt", script), "--base", base, "--open", level};
        args.insert(args.end(), extra.begin(), extra.end());
        return run("drive", args);
    }
};

TEST_F(EditorViewDrive, CtrlWheelTowardTheUserShowsMoreAndBackRestoresThePictureExactly) {
    make_level({{"block", 3, 9}, {"spike", 40, 9}});
    // Frame 2 before, 6 zoomed out twice, 10 zoomed back in twice.
    const std::string script =
        "1 move 700 300\n3 hold ctrl\n4 wheel -1\n5 wheel -1\n7 wheel 1\n8 wheel 1\n9 release ctrl\n";
    const auto r = drive(script, {"--frames", "10", "--shot", "2:" + path("before.png"), "--shot",
                                  "6:" + path("out.png"), "--shot", "10:" + path("back.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(read_bytes(path("before.png")) == read_bytes(path("out.png")));
    EXPECT_TRUE(read_bytes(path("before.png")) == read_bytes(path("back.png")));
    // The keyboard's Ctrl+minus and Ctrl+0 do the same.
    const auto k = drive("1 move 700 300\n3 hold ctrl\n4 key #45\n5 key #45\n7 key 0\n8 release ctrl\n",
                         {"--frames", "10", "--shot", "6:" + path("kout.png"), "--shot", "10:" + path("kback.png")});
    ASSERT_EQ(k.status, 0) << k.err;
    EXPECT_TRUE(read_bytes(path("out.png")) == read_bytes(path("kout.png")));
    EXPECT_TRUE(read_bytes(path("before.png")) == read_bytes(path("kback.png")));
}

struct ZoomedClick {
    int notches;  // toward the user, with the pointer at the canvas's left edge
    int x, y;     // the click
    int gx, gy;   // the cell it lands on
};

TEST_F(EditorViewDrive, AZoomedOutClickPlacesInTheCellUnderThePointer) {
    const ZoomedClick cases[] = {
        {0, 70 + 60 * 5 + 59, 545, 5, 9},   // full size: the cell's last pixel
        {1, 70 + 30 * 5 + 1, 521, 5, 9},    // 30-pixel cells
        {1, 70 + 30 * 37 + 29, 546 - 30 * 4, 37, 6},
        {2, 70 + 15 * 70 + 14, 546 - 15 * 8 + 3, 70, 2},  // 15-pixel cells
        {2, 70 + 15 * 2, 546 - 1, 2, 9},
    };
    for (const ZoomedClick& c : cases) {
        make_level({});
        std::string script = "1 move 70 300\n2 hold ctrl\n";
        for (int i = 0; i < c.notches; ++i) script += std::to_string(3 + i) + " wheel -1\n";
        script += "6 release ctrl\n7 move " + std::to_string(c.x) + " " + std::to_string(c.y) +
                  "\n8 down left\n9 up left\n10 hold ctrl\n11 key s\n12 release ctrl\n";
        const auto r = drive(script);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<level_cells::ObjectCell> want{{"block", c.gx, c.gy}};
        EXPECT_EQ(level_cells::read(level), want) << c.notches << " notches, click at " << c.x << "," << c.y;
    }
}

TEST_F(EditorViewDrive, HomeAndEndJumpToTheStartAndToTheLastObject) {
    make_level({{"block", 0, 9}, {"spike", 150, 9}});
    // End shows column 150 at the canvas's right end: a click on the cell
    // left of it places there. Home then brings column 0 back: its cell is
    // taken, the one right of it is free.
    const auto r = drive("1 key End\n2 move 1150 500\n3 down left\n4 up left\n5 key Home\n6 move 150 500\n"
                         "7 down left\n8 up left\n9 hold ctrl\n10 key s\n11 release ctrl\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<level_cells::ObjectCell> want{
        {"block", 0, 9}, {"block", 1, 9}, {"block", 149, 9}, {"spike", 150, 9}};
    EXPECT_EQ(level_cells::read(level), want);
}

}  // namespace
