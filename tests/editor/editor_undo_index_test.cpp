// The editor's index of the object list follows every undo and redo of large
// edits (a selection deleted, moved, a paste) without being made anew, and
// stays in step with the list, duplicates and odd entries among them.
#include <string>
#include <vector>

#include "editor/editor_support.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Two objects in one cell, an entry that is no object, one without a usable
// cell, one turned, one with a member of its own.
constexpr const char* MIXED_LEVEL =
    R"({"name": "U", "objects": [{"id": "block", "gx": 1, "gy": 5}, 7, {"id": "spike", "gx": 1.5, "gy": 5},)"
    R"( {"id": "block", "gx": 2, "gy": 5}, {"id": "block", "gx": 1, "gy": 5}, {"id": "spike", "gx": 3, "gy": 6, "rot": 90},)"
    R"( {"id": "block", "gx": 4, "gy": 7, "tag": "x"}], "settings": {}})";

// The Edit tab, then a rectangle from the empty cell (0, 4) to (5, 8).
const std::string SELECT_ALL = "1 move 35 146\n2 down left\n3 up left\n4 move " + at_cell(0, 4) + "\n5 down left\n6 move " +
                               at_cell(3, 6) + "\n7 move " + at_cell(5, 8) + "\n8 up left\n";

// Each key of keys with Ctrl held, from frame first on.
std::string ctrl(const std::string& keys, int first = 1) {
    std::string script = std::to_string(first) + " hold ctrl\n";
    int f = first + 1;
    for (char k : keys) script += std::to_string(f++) + " key " + k + "\n";
    return script + std::to_string(f) + " release ctrl\n";
}

TEST_F(EditorSession, TheIndexFollowsUndoAndRedoOfLargeEdits) {
    open(MIXED_LEVEL);
    ASSERT_TRUE(run(ctrl("s")));
    const Json saved = file();
    struct Stage {
        const char* name;
        std::string script;
    };
    const Stage stages[] = {
        {"a selection", SELECT_ALL},
        {"copied and deleted", ctrl("c") + "4 key Delete\n"},
        {"the delete undone", ctrl("z")},
        {"redone", ctrl("y")},
        {"undone again", ctrl("z")},
        {"pasted further on", "1 move " + at_cell(10, 4) + "\n" + ctrl("v", 2)},
        {"the paste undone and redone", ctrl("zy")},
        {"a selection moved up a row", SELECT_ALL + "9 move " + at_cell(2, 5) + "\n10 down left\n11 move " +
                                           at_cell(2, 4) + "\n12 move " + at_cell(2, 3) + "\n13 up left\n"},
        {"the move undone and redone", ctrl("zyz")},
        {"everything undone", ctrl("zzzz")},
    };
    for (const Stage& s : stages) {
        ASSERT_TRUE(run(s.script)) << s.name;
        EXPECT_TRUE(editor->lookup_consistent()) << s.name;
    }
    ASSERT_TRUE(run(ctrl("s")));
    EXPECT_EQ(file(), saved);
    // The cells the undos gave back are known: an object there is dragged,
    // not passed over by a rectangle.
    ASSERT_TRUE(run("1 move " + at_cell(2, 5) + "\n2 down left\n3 move " + at_cell(6, 5) + "\n4 up left\n"));
    ASSERT_TRUE(run(ctrl("s")));
    Json moved = saved;
    moved["objects"][3]["gx"] = 6;
    EXPECT_EQ(file(), moved);
    EXPECT_TRUE(editor->lookup_consistent());
}

TEST_F(EditorSession, AllUndoneAndRedoneGivesTheSameFileAsTheEdits) {
    open(MIXED_LEVEL);
    ASSERT_TRUE(run(SELECT_ALL + "9 move " + at_cell(10, 4) + "\n" + ctrl("cv", 10)));
    ASSERT_TRUE(run(SELECT_ALL + "9 key Delete\n"));
    ASSERT_TRUE(run(ctrl("s")));
    const Json edited = file();
    ASSERT_EQ(edited["objects"].size(), 7u);
    ASSERT_TRUE(run(ctrl("zzyys")));
    EXPECT_EQ(file(), edited);
    EXPECT_TRUE(editor->lookup_consistent());
}

TEST_F(EditorSession, TheIndexFollowsAnEarlierVersionPutBackUndoneAndRedone) {
    open(MIXED_LEVEL);
    // Two blocks placed and saved: the version before them is kept.
    ASSERT_TRUE(run("1 move " + at_cell(6, 9) + "\n2 down left\n3 move " + at_cell(7, 9) + "\n4 up left\n" +
                    ctrl("s", 5)));
    const Json with_blocks = file();
    const std::string stages[] = {ctrl("h") + "5 move 640 175\n6 down left\n7 up left\n", ctrl("z"), ctrl("y")};
    for (const std::string& script : stages) {
        ASSERT_TRUE(run(script)) << script;
        EXPECT_TRUE(editor->lookup_consistent()) << script;
    }
    // The version is the level: its cells are free to place in again.
    ASSERT_TRUE(run("1 move " + at_cell(6, 9) + "\n2 down left\n3 up left\n" + ctrl("s", 4)));
    Json placed = with_blocks;
    placed["objects"].erase(placed["objects"].size() - 1);
    EXPECT_EQ(file(), placed);
    EXPECT_TRUE(editor->lookup_consistent());
}

}  // namespace
