/*
 * Checks what the editor paints by running short scripts of pointer and key steps and reading
 * single pixels back from the program's screen. The fixture writes a two-coloured block sprite
 * before a test opens its level, so turning and tinting can be told from the colours. A reference
 * to the screen follows each later frame, so a colour or picture needed for comparison is copied
 * before the next script runs. Scripts often end with the pointer at y 30, in the top bar, to keep
 * previews off the canvas.
 */
#include <gtest/gtest.h>

#include "content/floor_tile.hpp"
#include "editor/editor_colors.hpp"
#include "editor_support.hpp"
#include "media/draw.hpp"
#include "media/test_pictures.hpp"
#include "support/pixels.hpp"

namespace {

constexpr Color LEFT_HALF{250, 20, 20, 255};
constexpr Color RIGHT_HALF{20, 20, 250, 255};

// Alpha is not compared. The tolerance takes up small rounding differences between the drawn blend
// and composite().
bool near(Color a, Color b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Lays a colour over an opaque one; adding 127 rounds to the nearest value. For 100 over 250 at
// alpha 80, (8000 + 43750 + 127) / 255 gives 203, where plain division would give 202.
Color composite(Color under, Color over, int alpha) {
    auto mix = [&](int o, int u) { return static_cast<std::uint8_t>((o * alpha + u * (255 - alpha) + 127) / 255); };
    return Color{mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 255};
}

// A block sprite whose left half and right half differ, so that turning shows.
class EditorDrawing : public EditorSession {
protected:
    void SetUp() override {
        Surface block = Surface::create(60, 60);
        block.fill(LEFT_HALF, Rect{0, 0, 30, 60});
        block.fill(RIGHT_HALF, Rect{30, 0, 30, 60});
        // The sprite is 60 by 60, the size of a cell at the opening zoom, so its halves meet at
        // the cell's middle.
        write_png(dir.path() / "assets" / "sprites" / "editorandgame" / "blocks" / "block.png", block);
    }
};

TEST_F(EditorDrawing, GridLinesFollowTheCameraAndTheFloorCoversRowTen) {
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move 640 30\n"));
    const Surface& s = program().screen;
    // Cells are 60 wide and start at x 70, so the next ones begin at 130 and 190. A line takes the
    // last pixel of one cell and the first of the next.
    for (int x : {129, 130, 189, 190}) EXPECT_EQ(rgb_at(s, x, 300), GRID_C) << x;
    // The tab column's edge line lies over the first grid line.
    EXPECT_EQ(rgb_at(s, 70, 300), (Color{55, 55, 80}));
    // Row gy begins at y 60 * gy - 54. Row ten therefore begins at 546, where the floor hides the
    // lower half of that grid line and leaves only 545.
    for (int y : {65, 66, 125, 126, 485, 486, 545}) EXPECT_EQ(rgb_at(s, 100, y), GRID_C) << y;
    EXPECT_NE(rgb_at(s, 100, 300), GRID_C);
    EXPECT_NE(rgb_at(s, 160, 300), GRID_C);
    for (int y : {546, 575, 605}) EXPECT_EQ(rgb_at(s, 640, y), FLOOR_FALLBACK_GRAY) << y;

    // A middle-button pan of 30 pixels: squares begin at 40, 100, 160, ...
    ASSERT_TRUE(run("1 move 600 300\n2 down middle\n3 move 570 300\n4 up middle\n5 move 640 30\n"));
    EXPECT_EQ(editor->camera_x(), 30);
    // Dragging left by 30 moves the camera right by 30, so the boundary at 130 is now at 100 and
    // its old place must be clear.
    for (int x : {99, 100, 159, 160}) EXPECT_EQ(rgb_at(s, x, 300), GRID_C) << x;
    for (int x : {71, 129, 130}) EXPECT_NE(rgb_at(s, x, 300), GRID_C) << x;
    // The tab column covers the floor's left end.
    EXPECT_EQ(rgb_at(s, 30, 560), (Color{18, 18, 30}));
}

TEST_F(EditorDrawing, TheTabColumnsEdgeAndTheScrollBarsTopLineAreWhole) {
    open(EMPTY_LEVEL);
    // In both tabs, with the pointer away and over the canvas.
    for (const char* steps : {"1 move 640 30\n", "1 move 35 146\n2 down left\n3 up left\n4 move 400 300\n"}) {
        ASSERT_TRUE(run(steps));
        const Surface& s = program().screen;
        // The edge shows from the top bar down to the scroll bar, which covers the rest.
        for (int y = 36; y < 606; ++y) ASSERT_EQ(rgb_at(s, 70, y), DIVIDER) << "y " << y;
        // The corner pixel at (70, 606) belongs to the scroll bar, which is why the loop above
        // stops at 605.
        for (int x = 70; x < 1280; ++x) ASSERT_EQ(rgb_at(s, x, 606), EDITOR_SCROLL_BAR_EDGE) << "x " << x;
    }
}

TEST_F(EditorDrawing, ARotatedObjectTurnsClockwiseAboutItsCell) {
    open(R"({"name": "R", "objects": [{"id": "block", "gx": 2, "gy": 5},)"
         R"( {"id": "block", "gx": 5, "gy": 5, "rot": 90}], "settings": {}})");
    ASSERT_TRUE(run("1 move 640 30\n"));
    const Surface& s = program().screen;
    // Unturned at (190, 246); turned a quarter clockwise at (370, 246).
    EXPECT_EQ(rgb_at(s, 195, 276), (Color{250, 20, 20}));
    EXPECT_EQ(rgb_at(s, 245, 276), (Color{20, 20, 250}));
    // A clockwise quarter turn takes the left half to the top and the right half to the bottom;
    // the other way round, these two colours would swap.
    EXPECT_EQ(rgb_at(s, 400, 251), (Color{250, 20, 20}));
    EXPECT_EQ(rgb_at(s, 400, 301), (Color{20, 20, 250}));
}

TEST_F(EditorDrawing, SelectionSquareEraserPreviewAndBox) {
    open(R"({"name": "S", "objects": [{"id": "block", "gx": 2, "gy": 5}], "settings": {}})");
    ASSERT_TRUE(run("1 move 640 30\n"));
    const Surface& s = program().screen;
    // Taken before the selection tints it, as s shows the new frame after the next script.
    const Color block_left = rgb_at(s, 200, 276);
    ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n4 move 220 276\n5 down left\n6 up left\n7 move 640 30\n"));
    // The block's cell spans 190 to 249 across and 246 to 305 down. Its corner pixels have the
    // plain outline colour, while the inside is only tinted.
    EXPECT_EQ(rgb_at(s, 190, 246), (Color{100, 200, 255}));
    EXPECT_EQ(rgb_at(s, 249, 305), (Color{100, 200, 255}));
    EXPECT_TRUE(near(rgb_at(s, 200, 276), composite(block_left, {100, 200, 255}, 80)));

    // Build tab, eraser on: the cell under the pointer turns red, the box shows.
    ASSERT_TRUE(run("1 move 35 76\n2 down left\n3 up left\n4 move 640 30\n"));
    const Color empty_cell = rgb_at(s, 400, 300);
    ASSERT_TRUE(run("1 key e\n2 move 400 300\n"));
    EXPECT_TRUE(near(rgb_at(s, 400, 300), composite(empty_cell, {255, 60, 60}, 80)));
    EXPECT_EQ(rgb_at(s, 1185, 625), (Color{180, 40, 40}));
    // In the edit tab neither shows.
    ASSERT_TRUE(run("1 move 35 146\n2 down left\n3 up left\n4 key e\n5 move 640 30\n"));
    EXPECT_NE(rgb_at(s, 1185, 625), (Color{180, 40, 40}));
}

TEST_F(EditorDrawing, TheStatusMessageFadesOverItsLastFrames) {
    std::filesystem::create_directories(dir.path() / "assets");
    // The link must be in place before the editor opens, so that the message is drawn in the
    // source tree's font. ZANDRILO_SOURCE_DIR has to be set.
    std::filesystem::create_directory_symlink(
        std::filesystem::path(std::getenv("ZANDRILO_SOURCE_DIR")) / "assets" / "font", dir.path() / "assets" / "font");
    open(EMPTY_LEVEL);
    ASSERT_TRUE(run("1 move 640 30\n"));
    const Surface before = program().screen.copy();
    ASSERT_TRUE(run("1 hold ctrl\n2 key s\n3 release ctrl\n"));
    EXPECT_EQ(editor->status_frames(), 118);
    const Surface full = program().screen.copy();
    // Pixels the opaque message covers with its colour.
    std::vector<Point> letters;
    // Only pixels of exactly the message's colour are kept, since the soft edges of letters are
    // already blended and would not fit the fade sum below.
    for (int y = 550; y < 590; ++y)
        for (int x = 560; x < 720; ++x)
            if (rgb_at(full, x, y) == ACCENT && rgb_at(before, x, y) != ACCENT) letters.push_back({x, y});
    ASSERT_GT(letters.size(), 20u);
    std::string wait;
    // Each step takes one frame off the count: 118 - 108 leaves 10, inside the fade, where the
    // message is expected at alpha 80.
    for (int f = 1; f <= 108; ++f) wait += std::to_string(f) + " move 640 30\n";
    ASSERT_TRUE(run(wait));
    ASSERT_EQ(editor->status_frames(), 10);
    for (Point p : letters) {
        ASSERT_TRUE(near(rgb_at(program().screen, p.x, p.y), composite(rgb_at(before, p.x, p.y), ACCENT, 80), 3))
            << p.x << "," << p.y;
    }
    // Ten more frames bring the count to 0, and the background must be back exactly, with no
    // tolerance.
    ASSERT_TRUE(run("1 move 640 30\n2 move 640 30\n3 move 640 30\n4 move 640 30\n5 move 640 30\n6 move 640 30\n"
                    "7 move 640 30\n8 move 640 30\n9 move 640 30\n10 move 640 30\n"));
    EXPECT_EQ(rgb_at(program().screen, letters[0].x, letters[0].y), rgb_at(before, letters[0].x, letters[0].y));
}

}  // namespace
