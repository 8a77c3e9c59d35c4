// The editor meeting a level file edited outside while it is open: by
// hand, by another program, by `zandrilo-tool history --restore`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "editor_support.hpp"
#include "menus/level_list.hpp"
#include "playtest/playtest.hpp"
#include "storage/history/level_history.hpp"

namespace {

using OutsideJson = nlohmann::ordered_json;

// The pointer on cell (gx, gy) at camera 0.
std::string cell_centre(int gx, int gy) {
    return std::to_string(60 * gx + 70 + 30) + " " + std::to_string(60 * gy - 54 + 30);
}

// Escape, Space and the play button write the level, but not over an edit
// made outside while nothing changed here: the editor takes the file as it
// is now, the play-test plays it, and nothing is written.
TEST_F(EditorSession, EscapeSpaceAndPlayTakeAnOutsideEditWhenNothingChangedHere) {
    struct Case {
        const char* what;
        std::string script;
        bool to_playtest;
    };
    const std::vector<Case> cases = {
        {"Escape", "1 key Escape\n", false},
        {"Space", "1 key Space\n", true},
        {"the play button", "1 move 1250 18\n2 down left\n", true},
    };
    const std::string outside = "{\"name\": \"By hand\", \"objects\": [{\"id\": \"spike\", \"gx\": 4, \"gy\": 9}]}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(EMPTY_LEVEL);
        std::ofstream(level(), std::ios::binary) << outside;
        ASSERT_TRUE(run(c.script));
        EXPECT_EQ(file_text(), outside);
        if (c.to_playtest) {
            const auto playtest = std::dynamic_pointer_cast<Playtest>(program().app.scene);
            ASSERT_TRUE(playtest);
            EXPECT_EQ(playtest->data().to_json()["objects"], OutsideJson::array({object_of("spike", 4, 9)}));
            ASSERT_TRUE(run("1 key Escape\n"));
            EXPECT_EQ(editor->name_field().text(), "By hand");
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<LevelList>(program().app.scene));
        }
        EXPECT_EQ(file_text(), outside);
    }
}

// When both changed, the save wins and the outside edit is kept in the
// history under the version the editor names; Escape stays for the message.
TEST_F(EditorSession, ASaveOverAnOutsideEditKeepsItAndNamesItsVersion) {
    const std::string outside = "{\"name\": \"By hand\", \"objects\": []}";
    for (const char* leave : {"1 key Escape\n", "1 key Space\n"}) {
        SCOPED_TRACE(leave);
        open(EMPTY_LEVEL);
        ASSERT_TRUE(run("1 move " + cell_centre(3, 9) + "\n2 down left\n3 up left\n"));
        std::ofstream(level(), std::ios::binary) << outside;
        ASSERT_TRUE(run(leave));
        EXPECT_EQ(file()["objects"], OutsideJson::array({object_of("block", 3, 9)}));
        const std::vector<LevelVersion> versions = level_versions(app().res.paths.history, level());
        ASSERT_FALSE(versions.empty());
        EXPECT_EQ(read_bytes(versions.back().file), outside);
        if (std::string(leave) == "1 key Space\n") {
            ASSERT_TRUE(run("1 key Escape\n"));
        }
        EXPECT_EQ(program().app.scene, editor);
        EXPECT_EQ(editor->status_message(),
                  "Saved  the outside edit is version " + std::to_string(versions.back().number));
        ASSERT_TRUE(run("1 key Escape\n"));
        EXPECT_TRUE(std::dynamic_pointer_cast<LevelList>(program().app.scene));
        EXPECT_EQ(file()["objects"], OutsideJson::array({object_of("block", 3, 9)}));
    }
}

}  // namespace
