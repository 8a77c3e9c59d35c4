// Selections in the editor, driven as a user does: a rectangle drawn from an
// empty cell with the Move tool, copied and pasted, cut, deleted, moved, and
// let go with Escape without leaving the editor.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/level_cells.hpp"
#include "support/tool_run.hpp"

namespace {

using level_cells::ObjectCell;
using Cells = std::vector<ObjectCell>;

// The Edit tab, then a drag from the empty cell (1, 7) to (6, 9).
constexpr const char* SELECT = "1 move 35 146\n2 down left\n3 up left\n"
                               "4 move 130 396\n5 down left\n6 move 250 456\n7 move 430 516\n8 up left\n";

// The rectangle takes in columns 1 to 6 and rows 7 to 9, so four of these are selected and the
// block at (8, 9) stays outside, to show what a key leaves alone. Lists of cells are compared in
// order: the expected ones keep blocks before spikes, and each kind by column.
const Cells START{{"block", 3, 9}, {"block", 5, 9}, {"block", 8, 9}, {"spike", 1, 9}, {"spike", 2, 8}};

class SelectionDrive : public tool_run::BaseFolderTest {
protected:
    Cells drive(const std::string& after_select) {
        // Written anew for each case, since the one before may have saved its edits to the same
        // file. The stream is a temporary, closed at the end of this statement, so the tool finds
        // the whole text.
        std::ofstream(level) << level_cells::level_text(START);
        const auto r = run("drive", {write("s.txt", std::string(SELECT) + after_select), "--base", base, "--open", level});
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // give one back.
        EXPECT_EQ(r.status, 0) << r.err;
        // The result is what the file holds, not what the screen shows, so each script below
        // presses Ctrl+S before it ends.
        return level_cells::read(level);
    }
};

TEST_F(SelectionDrive, WhatTheKeysDoToARectangleOfObjects) {
    // The four selected objects again with 30 added to their columns, such as (3, 9) to (33, 9).
    // The block at (8, 9) has no copy.
    const Cells copied_30_on{{"block", 3, 9},  {"block", 5, 9},  {"block", 8, 9},  {"block", 33, 9}, {"block", 35, 9},
                             {"spike", 1, 9},  {"spike", 2, 8},  {"spike", 31, 9}, {"spike", 32, 8}};
    const Cells deleted{{"block", 8, 9}};
    struct Case {
        const char* name;
        std::string script;  // from frame 9
        Cells left;
    };
    // A cell is 60 pixels wide and column 0 starts at x 70, so x 130 is in column 1 and 250 in
    // column 3; y 396 is row 7 and 516 row 9. After a scroll of 30 columns x 130 is in column 31.
    // The paste at (11, 9) shifts everything by 10 columns and 2 rows: the spike from (2, 8) lands
    // in row 10 and stays, the other three would land in row 11 and are skipped. In the last case
    // a shift of 3 columns takes the block at (5, 9) onto the one at (8, 9), so nothing moves.
    const Case cases[] = {
        {"copied, scrolled 30 columns and pasted at the rectangle's top-left",
         "9 hold ctrl\n10 key c\n11 release ctrl\n12 wheel 30\n13 move 130 396\n"
         "14 hold ctrl\n15 key v\n16 key s\n17 release ctrl\n",
         copied_30_on},
        {"what was pasted is selected: a drag moves it all and leaves the copied objects",
         "9 hold ctrl\n10 key c\n11 release ctrl\n12 wheel 30\n13 move 130 396\n14 hold ctrl\n15 key v\n"
         "16 release ctrl\n17 move 250 516\n18 down left\n19 move 250 396\n20 up left\n"
         "21 hold ctrl\n22 key s\n23 release ctrl\n",
         {{"block", 3, 9}, {"block", 5, 9}, {"block", 8, 9}, {"block", 33, 7}, {"block", 35, 7},
          {"spike", 1, 9}, {"spike", 2, 8}, {"spike", 31, 7}, {"spike", 32, 6}}},
        {"a paste onto the copied cells skips them all, being taken",
         "9 move 130 396\n10 hold ctrl\n11 key c\n12 key v\n13 key s\n14 release ctrl\n", START},
        {"a paste skips the cells below the floor",
         "9 hold ctrl\n10 key c\n11 move 730 516\n12 key v\n13 key s\n14 release ctrl\n",
         {{"block", 3, 9}, {"block", 5, 9}, {"block", 8, 9}, {"spike", 1, 9}, {"spike", 2, 8}, {"spike", 12, 10}}},
        {"Delete removes the selection", "9 key Delete\n10 hold ctrl\n11 key s\n12 release ctrl\n", deleted},
        {"Backspace removes it too", "9 key Backspace\n10 hold ctrl\n11 key s\n12 release ctrl\n", deleted},
        {"a delete is one step", "9 key Delete\n10 hold ctrl\n11 key z\n12 key s\n13 release ctrl\n", START},
        {"a cut is one step: cut, pasted back 30 on, the paste undone",
         "9 hold ctrl\n10 key x\n11 release ctrl\n12 wheel 30\n13 move 130 396\n14 hold ctrl\n15 key v\n"
         "16 key z\n17 key s\n18 release ctrl\n",
         deleted},
        {"Escape lets the selection go and the editor stays open",
         "9 key Escape\n10 key Delete\n11 move 250 516\n12 down left\n13 move 250 396\n14 up left\n"
         "15 hold ctrl\n16 key s\n17 release ctrl\n",
         {{"block", 3, 7}, {"block", 5, 9}, {"block", 8, 9}, {"spike", 1, 9}, {"spike", 2, 8}}},
        {"a click on an empty cell lets it go",
         "9 move 730 396\n10 down left\n11 up left\n12 key Delete\n13 hold ctrl\n14 key s\n15 release ctrl\n", START},
        {"a selected object dragged moves the whole selection onto free cells",
         "9 move 250 516\n10 down left\n11 move 250 396\n12 up left\n13 hold ctrl\n14 key s\n15 release ctrl\n",
         {{"block", 3, 7}, {"block", 5, 7}, {"block", 8, 9}, {"spike", 1, 7}, {"spike", 2, 6}}},
        {"a move onto a taken cell does not happen",
         "9 move 250 516\n10 down left\n11 move 430 516\n12 up left\n13 hold ctrl\n14 key s\n15 release ctrl\n",
         START},
    };
    for (const Case& c : cases) EXPECT_EQ(drive(c.script), c.left) << c.name;
}

}  // namespace
