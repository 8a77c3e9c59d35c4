// The editor's clipboard holds the text a level file holds for its list of
// objects, with only the objects copied, counted from the selection
// rectangle's top-left cell; a paste takes such a list, or a whole level's
// list, from anywhere, and any other text pastes nothing.
#include <string>

#include "editor_support.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_codec.hpp"

namespace {

constexpr const char* EDIT_TAB = "1 move 35 146\n2 down left\n3 up left\n";

TEST_F(EditorSession, CopiedObjectsAreALevelFilesListOfObjectsReadBackAsTheyWere) {
    open(R"({"name": "C", "objects": [{"id": "spike", "gx": 2, "gy": 8, "rot": 90},)"
         R"( {"id": "block", "gx": 3, "gy": 9, "note": "kept"}, {"id": "block", "gx": 9, "gy": 9}]})");
    ASSERT_TRUE(run(std::string(EDIT_TAB) + "4 move " + at_cell(1, 7) + "\n5 down left\n6 move " + at_cell(4, 9) +
                    "\n7 up left\n8 hold ctrl\n9 key c\n10 release ctrl\n"));
    const std::string text = program().platform.clipboard;
    const nlohmann::ordered_json want = nlohmann::ordered_json::parse(
        R"([{"id": "spike", "gx": 1, "gy": 1, "rot": 90}, {"id": "block", "gx": 2, "gy": 2, "note": "kept"}])");
    // Written as the level file writes its list of objects, and read back as it was.
    EXPECT_EQ(text, to_file_text(want));
    const std::optional<ObjectList> piece = parse_object_list_text(text);
    ASSERT_TRUE(piece) << text;
    ASSERT_EQ(piece->size(), 2U);
    for (std::size_t i = 0; i < piece->size(); ++i) EXPECT_EQ(piece->entry(i), want[i]);
}

TEST_F(EditorSession, APasteTakesAListOfObjectsOrALevelsListAndNothingElse) {
    const auto block = [](int gx, int gy) { return object_of("block", gx, gy); };
    struct Case {
        const char* clipboard;
        std::vector<nlohmann::ordered_json> added;
    };
    const Case cases[] = {
        {R"({"objects": [{"id": "block", "gx": 0, "gy": 0}, {"id": "block", "gx": 1, "gy": -1}]})",
         {block(5, 8), block(6, 7)}},
        {R"({"name": "a whole level", "objects": [{"id": "block", "gx": 0, "gy": 0}]})", {block(5, 8)}},
        {"[\n  {\n    \"id\": \"block\",\n    \"gx\": 0,\n    \"gy\": 0\n  }\n]", {block(5, 8)}},
        {R"([{"id": "block", "gy": 0}, {"id": "block", "gx": 2, "gy": -2, "rot": 90}])",
         {nlohmann::ordered_json::parse(R"({"id": "block", "gx": 7, "gy": 6, "rot": 90})")}},
        {"some words", {}},
        {"", {}},
        {"[1, 2]", {}},
        {"[]", {}},
        {R"({"name": "no objects"})", {}},
        {R"({"objects": "none"})", {}},
    };
    for (const Case& c : cases) {
        open(R"({"name": "P", "objects": [{"id": "spike", "gx": 1, "gy": 9}]})");
        program().platform.clipboard = c.clipboard;
        ASSERT_TRUE(run("1 move " + at_cell(5, 8) + "\n2 hold ctrl\n3 key v\n4 key s\n5 release ctrl\n"));
        nlohmann::ordered_json want = nlohmann::ordered_json::array({object_of("spike", 1, 9)});
        for (const auto& o : c.added) want.push_back(o);
        EXPECT_EQ(file()["objects"], want) << c.clipboard;
        EXPECT_TRUE(editor->lookup_consistent());
    }
}

}  // namespace
