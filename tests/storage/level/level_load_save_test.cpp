/*
 * Checks what load_level gives for good, odd, damaged and oversized files, and which bytes
 * save_level writes. Most tests write a file into a temporary folder, load it and compare the
 * document as compact text, which pins member order as well as values. Content that cannot be read
 * as a JSON object gives the default level instead of an error, and the file state attached to the
 * document tells the reason. Documents are handed around by shared reference, so the tests also
 * settle when two holders see one document and when they must not.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/json/json_value_text.hpp"
#include "storage/level/level_load_save.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

#include "storage/level/new_level_text.hpp"

using nlohmann::ordered_json;

namespace {

// Members are written in the order they were added, so this order is also the one a new level file
// has.
TEST(DefaultLevel, HasTheThreeMembersInOrder) {
    EXPECT_EQ(default_level().to_json().dump(),
              R"({"name":"Unnamed","objects":[],"settings":{"speed":1,"bg_color":[50,50,80]}})");
}

TEST(SaveLevel, NewLevelIsWrittenAsTwelveLines) {
    TempDir dir;
    ASSERT_TRUE(save_level(dir / "level1.json", *new_default_level(), NO_HISTORY));
    EXPECT_EQ(read_bytes(dir / "level1.json"), NEW_LEVEL_TEXT);
}

TEST(SaveLevel, CafeIsWrittenWithAnAsciiEscape) {
    TempDir dir;
    auto level = new_default_level();
    set_level_name(*level, "Caf\xc3\xa9");
    ASSERT_TRUE(save_level(dir / "l.json", *level, NO_HISTORY));
    const std::string text = read_bytes(dir / "l.json");
    EXPECT_NE(text.find("\"name\": \"Caf\\u00e9\","), std::string::npos) << text;
    EXPECT_EQ(level_name_text(*load_level(dir / "l.json")), "Caf\xc3\xa9");
}

// Defaults reach a document in three ways: as a new level, as the fallback for a missing file, and
// as members filled into a file that lacks them. Each of the three is edited, and neither the
// untouched b nor the default itself may change.
TEST(DefaultLevel, CopiesShareNothing) {
    auto a = new_default_level();
    auto b = new_default_level();
    TempDir dir;
    auto fallback = load_level(dir / "missing.json");
    write_bytes(dir / "name_only.json", R"({"name": "x"})");
    auto filled = load_level(dir / "name_only.json");

    for (auto* doc : {a.get(), fallback.get(), filled.get()}) {
        // Edits inside the objects list and the settings, since a shallow copy would share just
        // these nested values while its top level looked separate.
        doc->editable_objects().push_back("block", 1, 9);
        apply_level_settings(*doc, LevelSettingsChange{Rgb{0, 50, 80}, std::nullopt, "song.ogg"});
    }
    EXPECT_EQ(b->to_json().dump(), default_level().to_json().dump());
    // Checked last, after all the edits, as a default changed by one of them would spoil each
    // level made later in the same run.
    EXPECT_EQ(to_file_text(default_level().to_json()), NEW_LEVEL_TEXT);
}

// Copying the reference does not copy the document: a name set through one holder is read through
// the other.
TEST(LevelDataRef, EveryHolderSeesTheSameDocument) {
    LevelDataRef list_copy = new_default_level();
    LevelDataRef editor_copy = list_copy;
    set_level_name(*editor_copy, "Mine");
    EXPECT_EQ(level_name_text(*list_copy), "Mine");
}

// The label becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct LoadCase {
    const char* label;
    std::string content;
    const char* expected;  // compact form of the loaded document
};

const char* const DEFAULT_COMPACT = R"({"name":"Unnamed","objects":[],"settings":{"speed":1,"bg_color":[50,50,80]}})";

class LoadLevelTest : public ::testing::TestWithParam<LoadCase> {};

// Anything but a valid JSON object gives the complete defaults. An object keeps what it has, in
// its own order, and the absent members are added at the end: {"settings": {}, "zz": 1} gains name
// and then objects. Only absence counts, so an objects of 7 or a null name stays, and an empty
// settings is not filled with speed or bg_color.
TEST_P(LoadLevelTest, GivesTheDocumentOrTheDefaults) {
    TempDir dir;
    write_bytes(dir / "level1.json", GetParam().content);
    EXPECT_EQ(load_level(dir / "level1.json")->to_json().dump(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, LoadLevelTest,
    ::testing::Values(
        LoadCase{"array", "[1, 2]", DEFAULT_COMPACT}, LoadCase{"number", "42", DEFAULT_COMPACT},
        LoadCase{"empty", "", DEFAULT_COMPACT}, LoadCase{"string", "\"{}\"", DEFAULT_COMPACT},
        LoadCase{"broken", "{\"name\": ", DEFAULT_COMPACT},
        LoadCase{"bad_utf8", "{\"name\": \"Caf\xe9\"}", DEFAULT_COMPACT},
        LoadCase{"name_only", "{\"name\": \"Mine\"}",
                 R"({"name":"Mine","objects":[],"settings":{"speed":1,"bg_color":[50,50,80]}})"},
        LoadCase{"settings_first", "{\"settings\": {}, \"zz\": 1}",
                 R"({"settings":{},"zz":1,"name":"Unnamed","objects":[]})"},
        LoadCase{"odd_types", "{\"objects\": 7, \"name\": null, \"settings\": []}",
                 R"({"objects":7,"name":null,"settings":[]})"},
        LoadCase{"bom", "\xEF\xBB\xBF{\"name\": \"B\", \"objects\": [], \"settings\": {}}",
                 R"({"name":"B","objects":[],"settings":{}})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LoadLevel, MissingFileOrFolderGivesTheDefaults) {
    TempDir dir;
    EXPECT_EQ(load_level(dir / "missing.json")->to_json().dump(), DEFAULT_COMPACT);
    // The folder itself is passed as the file: it exists, but has no content to read.
    EXPECT_EQ(load_level(dir.path())->to_json().dump(), DEFAULT_COMPACT);
}

// A file already in the program's form comes back byte for byte: unknown
// members at every depth, "rot" only where it was, member order kept.
TEST(LoadLevel, UnknownMembersSurviveLoadAndSave) {
    // Has to match the writer's layout exactly: two spaces per level, one array element per line,
    // é escaped and no newline at the end. Any other layout would load the same but fail the byte
    // comparison.
    const std::string text =
        "{\n"
        "  \"format\": 2,\n"
        "  \"name\": \"Deep\",\n"
        "  \"objects\": [\n"
        "    {\n"
        "      \"id\": \"spike\",\n"
        "      \"gx\": 3,\n"
        "      \"gy\": 9,\n"
        "      \"note\": {\n"
        "        \"by\": [\n"
        "          \"\\u00e9\",\n"
        "          null\n"
        "        ]\n"
        "      }\n"
        "    },\n"
        "    {\n"
        "      \"id\": \"block\",\n"
        "      \"gx\": 4,\n"
        "      \"gy\": 9,\n"
        "      \"rot\": 0\n"
        "    }\n"
        "  ],\n"
        "  \"settings\": {\n"
        "    \"speed\": 1,\n"
        "    \"bg_color\": [\n"
        "      50,\n"
        "      50,\n"
        "      80\n"
        "    ],\n"
        "    \"fog\": 0.25\n"
        "  },\n"
        "  \"author\": \"someone\"\n"
        "}";
    TempDir dir;
    write_bytes(dir / "a.json", text);
    auto level = load_level(dir / "a.json");
    ASSERT_TRUE(save_level(dir / "b.json", *level, NO_HISTORY));
    // Loads the saved file and saves it once more, so that a change creeping in with each round
    // would show in c.json.
    ASSERT_TRUE(save_level(dir / "c.json", *load_level(dir / "b.json"), NO_HISTORY));
    EXPECT_EQ(read_bytes(dir / "b.json"), text);
    EXPECT_EQ(read_bytes(dir / "c.json"), text);
}

// Appends whole items until the text has at least the given size, then the tail. With "[", "0,", 4
// and "0]" the head grows from 1 to 3 to 5 bytes and the result is "[0,0,0]". The tail starts with
// a value because each item used here ends in a comma. An empty item would loop forever when the
// head is shorter than the size.
std::string repeat_until(std::string head, const std::string& item, std::size_t size, const std::string& tail) {
    while (head.size() < size) head += item;
    return head + tail;
}

// Hostile shapes load quickly and without crashing, as the defaults.
struct HostileFile {
    const char* label;
    // A function rather than a string, so that a text of 50 MB is built only while its own test
    // runs and not for all cases when they are registered.
    std::string (*content)();
};

// Each file its own test, so that no one of them takes long.
class HostileFiles : public testing::TestWithParam<HostileFile> {};

// 52,428,800 bytes, which makes about 26 million elements of "0," or 1.8 million of the small
// objects below.
const std::size_t MB50 = 50u << 20;
// The brackets balance, so the syntax is valid and the nesting depth alone makes it a hard case.
std::string deep_brackets() { return std::string(100000, '[') + std::string(100000, ']'); }

TEST_P(HostileFiles, GiveTheDefaults) {
    TempDir dir;
    write_bytes(dir / "level1.json", GetParam().content());
    EXPECT_EQ(load_level(dir / "level1.json")->to_json().dump(), DEFAULT_COMPACT) << GetParam().label;
}

// The first cases are well-formed and merely large, the bracket cases are deep, and the last ones
// hold invalid text. Some wrap the same content in an object with an objects member, so that it is
// met inside something that starts like a level.
INSTANTIATE_TEST_SUITE_P(
    LoadLevel, HostileFiles,
    testing::Values(
        HostileFile{"array_50mb", [] { return repeat_until("[", "0,", MB50, "0]"); }},
        HostileFile{"array_50mb_inside_a_level", [] { return repeat_until("{\"objects\": [", "0,", MB50, "0]}"); }},
        HostileFile{"objects_50mb",
                    [] {
                        // The closing {} is an empty object that follows the last comma and keeps
                        // the array valid.
                        return repeat_until("{\"objects\": [", "{\"id\":\"block\",\"gx\":1,\"gy\":9},", MB50,
                                            "{}]}");
                    }},
        HostileFile{"name_over_the_byte_limit",
                    [] { return "{\"name\": \"" + std::string(MAX_FILE_BYTES + 1, 'x') + "\"}"; }},
        HostileFile{"deep_brackets", [] { return deep_brackets(); }},
        HostileFile{"deep_brackets_inside_a_level", [] { return "{\"objects\": " + deep_brackets() + "}"; }},
        HostileFile{"unclosed_braces", [] { return "{\"a\":" + std::string(100000, '{'); }},
        HostileFile{"invalid_utf8_in_a_name", [] { return std::string("{\"name\": \"\xc0\xaf\"}"); }},
        HostileFile{"a_lone_surrogate", [] { return std::string("{\"name\": \"\\udc00\"}"); }}),
    [](const testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.label); });

// Far beyond anything the editor makes, yet still a level.
TEST(LoadLevel, LargeLevelLoads) {
    TempDir dir;
    // Each item is 38 bytes, so 4,000,000 bytes hold about 105,000 objects, just enough for the
    // count checked below.
    write_bytes(dir / "big.json", repeat_until("{\"name\": \"Big\", \"objects\": [",
                                               "{\"id\":\"block\",\"gx\":1,\"gy\":9,\"rot\":90},", 4'000'000, "{}]}"));
    auto level = load_level(dir / "big.json");
    EXPECT_EQ(level_name_text(*level), "Big");
    // Stops here if there is no list, as the next line dereferences it.
    ASSERT_NE(level->objects(), nullptr);
    EXPECT_GT(level->objects()->size(), 100000u);
}

}  // namespace

namespace {

// A level that could not be read carries why in its file state, so that
// whoever shows the reason does not read the file again.
TEST(LoadLevel, TheFileStateSaysWhyNoLevelWasRead) {
    // No missing.json is made here: its absence is the first case.
    TempDir dir;
    write_bytes(dir / "text.json", "not JSON");
    write_bytes(dir / "array.json", "[1, 2]");
    write_bytes(dir / "level.json", R"({"name": "L"})");
    std::filesystem::create_directory(dir / "folder.json");
    struct Case {
        const char* file;
        LevelFileState::State state;
        std::string problem;
    };
    // A folder counts as Missing although something is at that path, because there are no bytes to
    // judge. Broken JSON and a valid array share one state and one text, since neither holds an
    // object. A readable file has an empty problem, even when members had to be filled in.
    const std::vector<Case> cases = {
        {"missing.json", LevelFileState::State::Missing, "cannot be read: No such file or directory"},
        {"folder.json", LevelFileState::State::Missing, "cannot be read: is a folder"},
        {"text.json", LevelFileState::State::Unreadable, "is not a level file (it holds no JSON object)"},
        {"array.json", LevelFileState::State::Unreadable, "is not a level file (it holds no JSON object)"},
        {"level.json", LevelFileState::State::Readable, ""},
    };
    for (const Case& c : cases) {
        // Kept in a variable so that the document stays alive while its file state is looked at.
        const LevelDataRef level = load_level(dir / c.file);
        const LevelFileState& file = level->file_state();
        EXPECT_EQ(file.state, c.state) << c.file;
        EXPECT_EQ(file.problem, c.problem) << c.file;
    }
}

}  // namespace
