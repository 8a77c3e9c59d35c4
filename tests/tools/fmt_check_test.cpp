/*
 * Runs the tool's fmt and check commands as a user would and compares exit status, stdout, stderr
 * and file bytes with exact expected text. A test writes its input into a temporary folder of its
 * own, starts the tool through run_tool and reads the files back, so what a command leaves alone
 * is tested as firmly as what it changes. The fmt tests pin the written form, which must be a
 * fixed point: a second run finds nothing to change. The check tests pin the report lines and the
 * status, 0 for a level without problems, 1 for one with problems and 2 for a file that is no
 * level or cannot be read. Large inputs and long reports are built by small helpers that return
 * JSON text or report lines.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"
#include "support/tool_run.hpp"

namespace fs = std::filesystem;

namespace {

using ToolRun = tool_run::Result;

// Runs the tool with the given arguments, the command first.
ToolRun run_tool(const std::vector<std::string>& args) {
    // The tool's stderr goes to a folder apart from the test's own, because several tests count
    // the entries of their folder and stderr.txt would be counted too.
    const TempDir err_dir;
    // The command is split off from the list: {"fmt", "a.json"} becomes the command fmt with the
    // one argument a.json. The list must not be empty, since front() and begin() + 1 need a first
    // element.
    return tool_run::run_tool("", args.front(), {args.begin() + 1, args.end()}, err_dir / "stderr.txt");
}

// Input in compact UTF-8; expected text as the common scripting-language
// JSON writer gives it with indent 2 and ASCII output.
const char* const COMPACT_INPUT = R"json({"name":"Café ☃ 🎵","objects":[{"id":"block","gx":0,"gy":9},{"id":"spike","gx":1,"gy":9,"rot":90,"tag":{"made by":["å",null,true],"w":-0.0}}],"settings":{"speed":1,"bg_color":[50,50,80],"music":"träck\t1.ogg","ground_color":[0,255,18446744073709551615]},"reals":[1e-05,0.0001,1000000000000000.0,1e+16,1.5,2.0,123456789.125,6.02214076e+23,5e-324,-1.7976931348623157e+308,0.30000000000000004],"ctl":"\u0000\u001b\u007f\"\\/\b\f\n\r\t","empty":{"a":[],"b":{}}})json";
// Some values mark edges of the form. The note sign lies beyond 16 bits and becomes a surrogate
// pair: 0x1F3B5 less 0x10000 is 0xF3B5, whose top bits give d83c and low ten bits dfb5. 1e15 is
// written out in full while 1e+16 keeps an exponent, 2.0 keeps its .0 so it stays a real, and
// 18446744073709551615 would lose digits if it passed through a double. Empty lists and objects
// stay on one line, and no newline ends the text. The raw string keeps the backslashes as they
// stand.
const char* const EXPECTED = R"json({
  "name": "Caf\u00e9 \u2603 \ud83c\udfb5",
  "objects": [
    {
      "id": "block",
      "gx": 0,
      "gy": 9
    },
    {
      "id": "spike",
      "gx": 1,
      "gy": 9,
      "rot": 90,
      "tag": {
        "made by": [
          "\u00e5",
          null,
          true
        ],
        "w": -0.0
      }
    }
  ],
  "settings": {
    "speed": 1,
    "bg_color": [
      50,
      50,
      80
    ],
    "music": "tr\u00e4ck\t1.ogg",
    "ground_color": [
      0,
      255,
      18446744073709551615
    ]
  },
  "reals": [
    1e-05,
    0.0001,
    1000000000000000.0,
    1e+16,
    1.5,
    2.0,
    123456789.125,
    6.02214076e+23,
    5e-324,
    -1.7976931348623157e+308,
    0.30000000000000004
  ],
  "ctl": "\u0000\u001b\u007f\"\\/\b\f\n\r\t",
  "empty": {
    "a": [],
    "b": {}
  }
})json";

// Formats the same file twice: the first run must give the exact bytes of EXPECTED, and the second
// must recognise its own output.
TEST(Fmt, RewritesInTheReferenceWritersFormThenLeavesItAlone) {
    TempDir dir;
    const std::string file = (dir / "level1.json").string();
    write_bytes(file, COMPACT_INPUT);
    ToolRun first = run_tool({"fmt", file});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, file + ": rewritten\n");
    EXPECT_EQ(read_bytes(file), EXPECTED);

    // If the writer's output did not read back to the same values and order, this run would say
    // rewritten again, and files would keep changing from run to run.
    ToolRun second = run_tool({"fmt", file});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, file + ": unchanged\n");
    EXPECT_EQ(read_bytes(file), EXPECTED);
    // One entry in the folder means the rewrite left no temporary or backup file beside the level.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A member the tool does not know, here x, keeps its value and its place in front. Missing members
// are appended after the existing ones, objects before settings. The default speed and bg_color
// come with a settings member that is missing altogether; one that is present but empty stays
// empty, as NumbersBeyondADoubleSurvive shows.
TEST(Fmt, AddsTheMembersTheProgramWouldAdd) {
    TempDir dir;
    const std::string file = (dir / "level1.json").string();
    write_bytes(file, R"({"x": 1, "name": "Only"})");
    EXPECT_EQ(run_tool({"fmt", file}).status, 0);
    EXPECT_EQ(read_bytes(file),
              "{\n  \"x\": 1,\n  \"name\": \"Only\",\n  \"objects\": [],\n  \"settings\": {\n    \"speed\": 1,\n"
              "    \"bg_color\": [\n      50,\n      50,\n      80\n    ]\n  }\n}");
}

// A file the program would load as the default level is never replaced by
// it; the other files of the same run are still formatted. What cannot be
// read at all is an error, on stderr with its reason.
TEST(Fmt, LeavesFilesThatAreNotObjectsUntouched) {
    // Six files that hold no usable object, then a folder, a missing file and a good one go into a
    // single run. The good file comes last, so its line proves that neither the skips nor the
    // errors before it ended the run.
    TempDir dir;
    // The cases fail for different reasons: latin1.json has a lone 0xE9 byte, which is not UTF-8,
    // deep.json is well formed but nested 100,000 arrays deep, and nul.json starts with a complete
    // object that must not be taken for the whole file. The NUL is appended as a char, because a C
    // string literal would end at it.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"broken.json", "{\"name\": "},
        {"array.json", "[1, 2]"},
        {"empty.json", ""},
        {"latin1.json", "{\"name\": \"Caf\xe9\"}"},
        {"deep.json", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"nul.json", std::string("{\"name\":\"kept\"}") + '\0' + "{\"objects\": [1]}"},
    };
    std::vector<std::string> args = {"fmt"};
    for (const auto& [name, content] : bad) {
        write_bytes(dir / name, content);
        args.push_back((dir / name).string());
    }
    // Taken before the folder, the missing file and the good file are added, and less one for the
    // command in args[0], so it counts the six bad files.
    const std::size_t readable = args.size() - 1;
    fs::create_directory(dir / "folder.json");
    args.push_back((dir / "folder.json").string());
    args.push_back((dir / "missing.json").string());
    write_bytes(dir / "good.json", "{}");
    args.push_back((dir / "good.json").string());

    ToolRun run = run_tool(args);
    EXPECT_EQ(run.status, 1);
    // Stops the test when the count is wrong, because the loop below indexes run.lines. Six
    // skipped files and the good one give seven lines; the folder and the missing file speak on
    // stderr instead.
    ASSERT_EQ(run.lines.size(), readable + 1) << run.out;
    for (std::size_t i = 0; i < readable; ++i) {
        // The file of line i is args[i + 1], as args[0] is the command. rfind with position 0
        // looks at the start of the line alone, so the reason after "skipped, " is left open here.
        EXPECT_EQ(run.lines[i].rfind(args[i + 1] + ": skipped, ", 0), 0u) << run.lines[i];
    }
    EXPECT_EQ(run.lines.back(), (dir / "good.json").string() + ": rewritten");
    // Errors carry the tool and command name and follow the order of the arguments. The whole text
    // is compared, so a skipped file that also wrote to stderr would fail here.
    EXPECT_EQ(run.err, "zandrilo-tool fmt: " + (dir / "folder.json").string() + ": cannot be read: is a folder\n" +
                           "zandrilo-tool fmt: " + (dir / "missing.json").string() +
                           ": cannot be read: No such file or directory\n");
    // The bytes are compared with the input, which also covers the empty file: it must stay empty
    // and not be filled with a default level.
    for (const auto& [name, content] : bad) EXPECT_EQ(read_bytes(dir / name), content) << name;
    EXPECT_FALSE(fs::exists(dir / "missing.json"));
    EXPECT_TRUE(fs::is_empty(dir / "folder.json"));
}

// Three ways to be left alone: unreadable as JSON, readable but too big once formatted, and not
// writable. The first two are skips on stdout, the third is an error on stderr, and the status is
// 1.
TEST(Fmt, SaysWhyAFileIsLeftAlone) {
    TempDir dir;
    const std::string nul = (dir / "nul.json").string();
    const std::string grows = (dir / "grows.json").string();
    const std::string locked = (dir / "locked.json").string();
    // The length 5 is given because the constructor that takes a bare pointer would stop at the
    // NUL and write just the first two characters.
    write_bytes(nul, std::string("{}\0{}", 5));
    // Each zero goes on a line indented by about a thousand spaces: more
    // than the 128 MiB the program reads.
    std::string deep = "{\"a\": " + std::string(499, '[');
    // With the outer object the zeros sit 500 levels deep, so 1,000 spaces stand before each. A
    // line is then 1,003 bytes with its digit, comma and newline, and 140,001 of them make about
    // 140.4 million bytes, over the limit of 134,217,728. The input itself is under 300 KB, so it
    // loads without trouble and the refusal has to come from the size of the output.
    for (int i = 0; i < 140000; ++i) deep += "0,";
    deep += "0" + std::string(499, ']') + "}";
    write_bytes(grows, deep);
    write_bytes(locked, "{}");
    // The folder stays writable, and on POSIX systems that is enough to rename a new file over
    // this one. The expected error therefore depends on the tool respecting the file's own
    // permissions. These bits do not bind root, so the case needs an ordinary user.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    ToolRun run = run_tool({"fmt", nul, grows, locked});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, nul + ": skipped, not valid JSON (or nested too deep or too large)\n" + grows +
                           ": skipped, its formatted text would be too large or too deep to load again (left as it was)\n");
    EXPECT_EQ(run.err, "zandrilo-tool fmt: " + locked + ": cannot be written: Permission denied\n");
    EXPECT_EQ(read_bytes(nul), std::string("{}\0{}", 5));
    EXPECT_EQ(read_bytes(grows), deep);
    EXPECT_EQ(read_bytes(locked), "{}");
    // Just the three inputs remain: neither the refused output nor the failed write left a partial
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

// A number too large for a double no longer makes the file unreadable, and
// its written form reads back the same.
TEST(Fmt, NumbersBeyondADoubleSurvive) {
    // Reads numbers outside the range of a double and checks that the written form is stable.
    TempDir dir;
    const std::string file = (dir / "level1.json").string();
    write_bytes(file, R"({"name": "Big", "objects": [], "settings": {}, "extra": [1e400, -2E+999, 1e-400]})");
    EXPECT_EQ(run_tool({"fmt", file}).out, file + ": rewritten\n");
    // What survives an overflow is that it is one, and its sign: -2E+999 is written as -1e400,
    // which overflows again when read. The size of the exponent is not kept. 1e-400 is too small
    // instead of too large and becomes 0.0.
    EXPECT_EQ(read_bytes(file), "{\n  \"name\": \"Big\",\n  \"objects\": [],\n  \"settings\": {},\n  \"extra\": [\n"
                                "    1e400,\n    -1e400,\n    0.0\n  ]\n}");
    EXPECT_EQ(run_tool({"fmt", file}).out, file + ": unchanged\n");
}

// One file for check and what must come back. A case is a row in the table below, with no code of
// its own.
struct CheckCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* label;
    // A std::string and not a C string, since text_after_a_nul has a NUL in the middle.
    std::string content;
    // 0 when the report is just the object count, 1 when problem lines follow it, 2 when the
    // content is not a level at all.
    int status;
    std::string report;  // after "<file>: "
};

// Has no state of its own; it exists to hand a CheckCase to the test through GetParam().
class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// What the program does with a file that is not a level, said by check of
// the file it writes in every case below.
const std::string SHOWN_AND_REFUSED = "the level list shows it as a new default level, and 'zandrilo LEVEL' "
                                      "refuses to open it\n";

// Writes the content, runs check on it and compares the whole of stdout, so an extra or missing
// problem line fails as well as a wrong one.
TEST_P(CheckTest, ReportsEachProblemByIndex) {
    TempDir dir;
    const std::string file = (dir / "level.json").string();
    write_bytes(file, GetParam().content);
    ToolRun run = run_tool({"check", file});
    EXPECT_EQ(run.status, GetParam().status);
    std::string report = GetParam().report;
    // The table cannot know the temporary path, so its text has LEVEL where the tool prints the
    // file. The offset 10 steps over the opening quote, "zandrilo" and the space, and 5 is the
    // length of LEVEL. Reports without that phrase pass through unchanged.
    if (const auto at = report.find("'zandrilo LEVEL'"); at != std::string::npos) report.replace(at + 10, 5, file);
    EXPECT_EQ(run.out, file + ": " + report);
    // check reports and must not write, not even for a file it could repair.
    EXPECT_EQ(read_bytes(file), GetParam().content);
}

// The cases fix the edges of the rules. A coordinate of exactly 1000000 passes and 1000001 does
// not; 9.0 is not a whole number because it is written as a real; a rot of -270 is a multiple of
// 90 and gets no line. Reasons that leave an object out of play are joined on one line, while an
// unreachable column and row get a line each. Shared cells are listed by their lowest object
// index, so (4, 9) comes before (2, 9).
INSTANTIATE_TEST_SUITE_P(
    Levels, CheckTest,
    ::testing::Values(
        CheckCase{"clean",
                  R"({"name": "A", "objects": [{"id": "block", "gx": 0, "gy": 9}, {"id": "waveportal", "gx": 5, "gy": 1, "rot": 90},
                      {"id": "spike", "gx": 7, "gy": 10}], "settings": {}})",
                  0, "3 objects\n"},
        CheckCase{"no_objects_member", R"({"name": "A"})", 1,
                  "0 objects\n  no \"objects\" list: the program opens it as a level with none\n"},
        CheckCase{"one_object", R"({"objects": [{"id": "yelloworb", "gx": 2, "gy": 4}]})", 0, "1 object\n"},
        CheckCase{"ids",
                  R"({"objects": [{"id": "blok", "gx": 0, "gy": 9}, {"gx": 1, "gy": 9}, {"id": 7, "gx": 2, "gy": 9},
                      {"id": "Block", "gx": 3, "gy": 9}, {"id": "caf\u00e9", "gx": 4, "gy": 9}]})",
                  1,
                  "5 objects\n"
                  "  object 0: unknown id \"blok\"\n"
                  "  object 1: left out of play: no \"id\"\n"
                  "  object 2: left out of play: \"id\" is not a string (7)\n"
                  "  object 3: unknown id \"Block\"\n"
                  "  object 4: unknown id \"caf\\u00e9\"\n"},
        CheckCase{"coordinates",
                  R"({"objects": [{"id": "block", "gy": 9}, {"id": "block", "gx": true, "gy": 9.0},
                      {"id": "block", "gx": "3", "gy": null}, {"id": "block", "gx": [1], "gy": 1.5}, 4]})",
                  1,
                  "5 objects\n"
                  "  object 0: left out of play: gx is missing\n"
                  "  object 1: left out of play: gx is not a whole number; gy is not a whole number\n"
                  "  object 2: left out of play: gx is not a whole number; gy is not a whole number\n"
                  "  object 3: left out of play: gx is not a whole number; gy is not a whole number\n"
                  "  object 4: left out of play: not an object (4)\n"},
        CheckCase{"beyond_the_grid",
                  R"({"objects": [{"id": "block", "gx": 1000000, "gy": 9}, {"id": "block", "gx": 1000001, "gy": 9},
                      {"id": "block", "gx": 0, "gy": -1000001}, {"id": "block", "gx": -1000000, "gy": 1e400},
                      {"gx": 18446744073709551615, "gy": 3.0}, {"id": "block", "gx": 2, "gy": 9, "rot": 1.5}]})",
                  1,
                  "6 objects\n"
                  "  object 1: left out of play: gx is beyond +-1000000 cells\n"
                  "  object 2: left out of play: gy is beyond +-1000000 cells\n"
                  "  object 3: left out of play: gy is beyond +-1000000 cells\n"
                  "  object 4: left out of play: gx is beyond +-1000000 cells; gy is not a whole number; no \"id\"\n"
                  "  object 5: rot 1.5 is not a whole number\n"},
        // Numbers too large for any integer are out of range too, however written.
        CheckCase{"huge_numbers",
                  R"({"objects": [{"id": "block", "gx": 99999999999999999999, "gy": 9}, {"id": "block", "gx": 1e20, "gy": 9},
                      {"id": "block", "gx": 2, "gy": -1.5e7}, {"id": "block", "gx": 3, "gy": 9, "rot": 1e30}]})",
                  1,
                  "4 objects\n"
                  "  object 0: left out of play: gx is beyond +-1000000 cells\n"
                  "  object 1: left out of play: gx is beyond +-1000000 cells\n"
                  "  object 2: left out of play: gy is beyond +-1000000 cells\n"
                  "  object 3: rot 1e+30 is out of range\n"},
        CheckCase{"turns",
                  R"({"objects": [{"id": "spike", "gx": 1, "gy": 9, "rot": 45}, {"id": "spike", "gx": 2, "gy": 9, "rot": -270},
                      {"id": "spike", "gx": 3, "gy": 9, "rot": "90"}, {"id": "spike", "gx": 4, "gy": 9, "rot": 1000}]})",
                  1,
                  "4 objects\n"
                  "  object 0: rot 45 is not a multiple of 90 (the editor turns objects by quarters from it)\n"
                  "  object 2: rot \"90\" is not a number (the editor turns it by quarters from 0)\n"
                  "  object 3: rot 1000 is not a multiple of 90 (the editor turns objects by quarters from it)\n"},
        CheckCase{"colours",
                  R"({"objects": [], "settings": {"bg_color": [256, 12.5, -1], "ground_color": "blue"}})", 1,
                  "0 objects\n"
                  "  settings bg_color [256,12.5,-1] is no colour: 256 is out of range 0-255, 12.5 is not a whole "
                  "number, -1 is out of range 0-255; the level settings show the default colour, and their next "
                  "save writes it\n"
                  "  settings ground_color \"blue\" is no colour: not three numbers; the level settings show the "
                  "default colour, and their next save writes it\n"},
        CheckCase{"good_colours_and_music",
                  R"({"objects": [], "settings": {"bg_color": [0, 128, 255], "music": "bright_steps.ogg"}})", 0,
                  "0 objects\n"},
        CheckCase{"music_not_a_name", R"({"objects": [], "settings": {"music": 7}})", 1,
                  "0 objects\n  settings music 7 is not a file name; the play-test plays no music\n"},
        CheckCase{"unreachable",
                  R"({"objects": [{"id": "block", "gx": 0, "gy": 0}, {"id": "block", "gx": 0, "gy": 1},
                      {"id": "block", "gx": 0, "gy": 10}, {"id": "block", "gx": 0, "gy": 11},
                      {"id": "block", "gx": -1, "gy": -4}, {"id": "block", "gx": 3, "gy": 18446744073709551615}]})",
                  1,
                  "6 objects\n"
                  "  object 0: row 0 cannot be reached by clicking in the editor (rows 1 to 10)\n"
                  "  object 3: row 11 cannot be reached by clicking in the editor (rows 1 to 10)\n"
                  "  object 4: column -1 cannot be reached by clicking in the editor (columns 0 and right of it)\n"
                  "  object 4: row -4 cannot be reached by clicking in the editor (rows 1 to 10)\n"
                  "  object 5: left out of play: gy is beyond +-1000000 cells\n"},
        CheckCase{"shared_cells",
                  R"({"objects": [{"id": "block", "gx": 4, "gy": 9}, {"id": "spike", "gx": 2, "gy": 9},
                      {"id": "block", "gx": 2, "gy": 9}, {"id": "block", "gx": 4, "gy": 9}, {"id": "block", "gx": 9, "gy": 4},
                      {"id": "pinkpad", "gx": 4, "gy": 9}, {"id": "block", "gx": 2, "gy": 8}]})",
                  1,
                  "7 objects\n"
                  "  objects 0, 3 and 5 share cell (4, 9)\n"
                  "  objects 1 and 2 share cell (2, 9)\n"},
        CheckCase{"objects_not_array", R"({"objects": {"id": "block"}})", 1,
                  "0 objects\n  \"objects\" is not an array (an object)\n"},
        CheckCase{"not_json", "{\"objects\": [", 2,
                  "not valid JSON (or nested too deep or too large); " + SHOWN_AND_REFUSED},
        CheckCase{"not_object", "[]", 2, "not a JSON object; " + SHOWN_AND_REFUSED},
        CheckCase{"text_after_a_nul", std::string("{\"objects\": []}") + '\0' + "{\"objects\": [1]}", 2,
                  "not valid JSON (or nested too deep or too large); " + SHOWN_AND_REFUSED}),
    [](const auto& info) { return std::string(info.param.label); });

// A music file the program does not have: named with the folder it looked in.
TEST(Check, MusicThatIsNotAmongTheMusicFilesIsReported) {
    // Stands outside the table because the expected text contains a folder that is known only when
    // the test runs.
    TempDir dir;
    const std::string file = (dir / "level.json").string();
    write_bytes(file, R"({"objects": [], "settings": {"music": "missing.ogg"}})");
    const ToolRun run = run_tool({"check", file});
    EXPECT_EQ(run.status, 1);
    // The music folder is expected beside the tool: for /build/zandrilo-tool it is
    // /build/assets/music. ZANDRILO_TOOL must be set, since getenv returns null otherwise and a
    // path cannot be made from null.
    const std::filesystem::path music =
        std::filesystem::path(std::getenv("ZANDRILO_TOOL")).parent_path() / "assets" / "music";
    EXPECT_EQ(run.out, file + ": 0 objects\n  settings music \"missing.ogg\" is not among the music files in " +
                           music.string() + "; the play-test plays no music\n");
}

// The same files are given in different company to show how one status is made from several.
TEST(Check, StatusIsTheWorstOfAllFiles) {
    TempDir dir;
    const std::string clean = (dir / "clean.json").string();
    const std::string flawed = (dir / "flawed.json").string();
    const std::string missing = (dir / "missing.json").string();
    write_bytes(clean, R"({"objects": []})");
    write_bytes(flawed, R"({"objects": [{"id": "x", "gx": 1, "gy": 9}]})");
    EXPECT_EQ(run_tool({"check", clean}).status, 0);
    // The flawed file comes first, so a status taken from the last file would be 0 and fail.
    ToolRun both = run_tool({"check", flawed, clean});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out, flawed + ": 1 object\n  object 0: unknown id \"x\"\n" + clean + ": 0 objects\n");
    // The unreadable file now comes first, and its 2 must outlast the 1 and the 0 that follow. Its
    // message goes to stderr, which is why stdout must equal that of the run without it.
    ToolRun all = run_tool({"check", missing, flawed, clean});
    EXPECT_EQ(all.status, 2);
    EXPECT_EQ(all.out, both.out);
    EXPECT_EQ(all.err, "zandrilo-tool check: " + missing + ": cannot be read: No such file or directory\n");
}

// A million objects, each in a cell of its own, in the program's own form
// with the longest palette id: about 76 MB, more than the 64 MiB that was
// once the limit. Such a level reads; only a file beyond the byte limit is
// refused, and it is called too large rather than unreadable.
TEST(FmtAndCheck, AMillionObjectLevelReadsAndOnlyTheSizeLimitIsCalledSo) {
    TempDir dir;
    const std::string big = (dir / "big.json").string();
    {
        // This text must match fmt's own layout to the byte, indents and final brace included, or
        // the later fmt run would say rewritten. The block around it frees the string before the
        // tool is started.
        std::string text = "{\n  \"name\": \"Big\",\n  \"objects\": [";
        for (int i = 0; i < 1'000'000; ++i) {
            text += i == 0 ? "\n" : ",\n";
            // Columns run from 0 to 999,999 and rows from 1 to 10, so no object is out of range,
            // out of reach or in a shared cell, and check has nothing to report.
            text += "    {\n      \"id\": \"gravityorb1\",\n      \"gx\": " + std::to_string(i) + ",\n      \"gy\": " +
                    std::to_string(1 + i % 10) + "\n    }";
        }
        text += "\n  ],\n  \"settings\": {}\n}";
        // Guards the test itself: if the text shrank below 67,108,864 bytes, the run would no
        // longer prove anything about files above the former limit.
        ASSERT_GT(text.size(), 64u << 20);
        write_bytes(big, text);
    }
    ToolRun check = run_tool({"check", big});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, big + ": 1,000,000 objects\n");
    EXPECT_EQ(run_tool({"fmt", big}).out, big + ": unchanged\n");

    const std::string huge = (dir / "huge.json").string();
    write_bytes(huge, "{\"objects\": [");
    // Grows the file to one byte over the limit, the smallest size that must be refused, without
    // building 128 MiB in memory. The added bytes are zeros, so the content is not valid JSON
    // either, and the message must still name the size.
    fs::resize_file(huge, (128u << 20) + 1);
    check = run_tool({"check", huge});
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.out.rfind(huge + ": larger than 128 MiB", 0), 0u) << check.out;
    EXPECT_EQ(run_tool({"fmt", huge}).out, huge + ": skipped, larger than 128 MiB\n");
    // The size is compared instead of the content, which is enough to show that fmt neither
    // rewrote nor cut the file.
    EXPECT_EQ(fs::file_size(huge), (128u << 20) + 1);
}

// fmt --check names what fmt would rewrite or skip and changes nothing.
struct FmtCheckCase {
    // Also the file's name, so two cases with one label would share a file and upset the count
    // after the loop.
    const char* label;
    std::string content;
    bool formatted_first;  // run fmt on it before the check
    int status;
    std::string says;  // after "<file>: ", or empty for nothing
};

// Runs --check on one file at a time, then on several together. Files that would be rewritten and
// files that would be skipped both give status 1.
TEST(Fmt, CheckNamesTheFilesNotInTheProgramsFormAndChangesNothing) {
    const std::vector<FmtCheckCase> cases = {
        {"in_form", R"({"name": "A", "objects": [{"id": "block", "gx": 0, "gy": 9}]})", true, 0, ""},
        {"compact", R"({"name":"A","objects":[],"settings":{"speed":1,"bg_color":[50,50,80]}})", false, 1,
         "not in the program's own form\n"},
        {"members_missing", "{}", false, 1, "not in the program's own form\n"},
        {"not_ascii", COMPACT_INPUT, false, 1, "not in the program's own form\n"},
        {"broken", "{\"objects\": [", false, 1, "skipped, not valid JSON (or nested too deep or too large)\n"},
        {"array", "[1]", false, 1, "skipped, not a JSON object\n"},
    };
    TempDir dir;
    for (const FmtCheckCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = (dir / (std::string(c.label) + ".json")).string();
        write_bytes(file, c.content);
        // The file is brought into form by fmt itself, so this case keeps holding if the form
        // changes. A failure here ends the test, as the check after it would mean nothing.
        if (c.formatted_first) {
            ASSERT_EQ(run_tool({"fmt", file}).status, 0);
        }
        // Read after the optional fmt run, so the comparison below concerns --check alone.
        const std::string before = read_bytes(file);
        const ToolRun run = run_tool({"fmt", "--check", file});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.says.empty() ? "" : file + ": " + c.says);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_bytes(file), before);
    }
    // One file per case and nothing else: --check leaves no output file behind. The cast matches
    // the signed type that std::distance returns.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), std::ptrdiff_t(cases.size()));

    // Several files: a line for each one that is not in form, in their order;
    // a file that cannot be read is an error, and fails the check too.
    const std::string in_form = (dir / "in_form.json").string();
    // These files are left from the loop above: in_form.json was formatted there, and compact.json
    // is still compact because --check wrote nothing. Renaming either label breaks this part.
    const std::string compact = (dir / "compact.json").string();
    const std::string missing = (dir / "missing.json").string();
    EXPECT_EQ(run_tool({"fmt", "--check", in_form, in_form}).status, 0);
    // The option stands between the files and still applies to compact, which comes before it. The
    // missing file gives status 1 here, where the check command gives 2.
    const ToolRun some = run_tool({"fmt", compact, "--check", in_form, missing});
    EXPECT_EQ(some.status, 1);
    EXPECT_EQ(some.out, compact + ": not in the program's own form\n");
    EXPECT_EQ(some.err, "zandrilo-tool fmt: " + missing + ": cannot be read: No such file or directory\n");
}

// A level with many objects of one kind of problem: the report gives five
// of them and counts the rest; --all gives every line.
struct GroupCase {
    // Names the case in failure messages through SCOPED_TRACE; the file is always level.json.
    const char* label;
    std::string objects;  // the elements of "objects"
    std::string report;   // the lines after the first
    std::size_t every_line;  // the problem lines --all prints
};

// count objects made by one, each from its index, as JSON array elements.
template <class Make>
std::string elements(int count, const Make& one) {
    std::string out;
    // With std::to_string and a count of 3 this gives "0, 1, 2", and a count of 0 gives empty
    // text. The callable must return a std::string, because the separator is a plain char pointer
    // and cannot be joined to another one.
    for (int i = 0; i < count; ++i) out += (i == 0 ? "" : ", ") + one(i);
    return out;
}

// The id goes in without escaping, so it must hold no quote or backslash. block_at("block", 3, 0)
// gives {"id": "block", "gx": 3, "gy": 0}.
std::string block_at(const std::string& id, int gx, int gy) {
    return R"({"id": ")" + id + R"(", "gx": )" + std::to_string(gx) + R"(, "gy": )" + std::to_string(gy) + "}";
}

// The line check prints for a row outside 1 to 10, with the two leading spaces and the newline, so
// that calls can be joined into a report.
std::string row_line(int index, int row) {
    return "  object " + std::to_string(index) + ": row " + std::to_string(row) +
           " cannot be reached by clicking in the editor (rows 1 to 10)\n";
}

// Shows what counts as one kind: the row number or the unknown id is part of it, whereas all
// columns left of 0 form a single kind, and so do all shared cells. Five examples are printed and
// the rest counted, so seven objects give "and 2 more", and 100,000 give "and 99,995 more". In the
// interleaved case the fifth object of row 0 is object 8, so its count line comes before object 9
// of row 11.
TEST(Check, ManyObjectsWithOneProblemAreCountedAfterAFewExamples) {
    const std::vector<GroupCase> cases = {
        {"a_hundred_thousand_in_row_0",
         elements(100'000, [](int i) { return block_at("block", i, 0); }),
         row_line(0, 0) + row_line(1, 0) + row_line(2, 0) + row_line(3, 0) + row_line(4, 0) +
             "  \u2026 and 99,995 more objects in row 0\n",
         100'000},
        // Each kind is counted where its fifth example stands.
        {"two_rows_interleaved",
         elements(14, [](int i) { return block_at("block", i, i % 2 == 0 ? 0 : 11); }),
         row_line(0, 0) + row_line(1, 11) + row_line(2, 0) + row_line(3, 11) + row_line(4, 0) + row_line(5, 11) +
             row_line(6, 0) + row_line(7, 11) + row_line(8, 0) + "  \u2026 and 2 more objects in row 0\n" +
             row_line(9, 11) + "  \u2026 and 2 more objects in row 11\n",
         14},
        // One more than the examples is printed rather than counted.
        {"six_in_one_row", elements(6, [](int i) { return block_at("block", i, 12); }),
         row_line(0, 12) + row_line(1, 12) + row_line(2, 12) + row_line(3, 12) + row_line(4, 12) + row_line(5, 12), 6},
        {"unknown_ids",
         elements(8, [](int i) { return block_at(i == 7 ? "other" : "nosuch", i, 5); }),
         "  object 0: unknown id \"nosuch\"\n  object 1: unknown id \"nosuch\"\n  object 2: unknown id \"nosuch\"\n"
         "  object 3: unknown id \"nosuch\"\n  object 4: unknown id \"nosuch\"\n"
         "  \u2026 and 2 more objects with unknown id \"nosuch\"\n"
         "  object 7: unknown id \"other\"\n",
         8},
        {"left_of_column_0", elements(7, [](int i) { return block_at("block", -1 - i, 5); }),
         "  object 0: column -1 cannot be reached by clicking in the editor (columns 0 and right of it)\n"
         "  object 1: column -2 cannot be reached by clicking in the editor (columns 0 and right of it)\n"
         "  object 2: column -3 cannot be reached by clicking in the editor (columns 0 and right of it)\n"
         "  object 3: column -4 cannot be reached by clicking in the editor (columns 0 and right of it)\n"
         "  object 4: column -5 cannot be reached by clicking in the editor (columns 0 and right of it)\n"
         "  \u2026 and 2 more objects left of column 0\n",
         7},
        {"left_out_of_play",
         elements(7, [](int i) { return R"({"id": "block", "gy": )" + std::to_string(1 + i) + "}"; }) + ", " +
             elements(7, [](int i) { return std::to_string(i); }),
         "  object 0: left out of play: gx is missing\n  object 1: left out of play: gx is missing\n"
         "  object 2: left out of play: gx is missing\n  object 3: left out of play: gx is missing\n"
         "  object 4: left out of play: gx is missing\n"
         "  \u2026 and 2 more objects left out of play: gx is missing\n"
         "  object 7: left out of play: not an object (0)\n  object 8: left out of play: not an object (1)\n"
         "  object 9: left out of play: not an object (2)\n  object 10: left out of play: not an object (3)\n"
         "  object 11: left out of play: not an object (4)\n"
         "  \u2026 and 2 more entries that are not objects\n",
         14},
        {"shared_cells", elements(14, [](int i) { return block_at("block", i / 2, 5); }),
         "  objects 0 and 1 share cell (0, 5)\n  objects 2 and 3 share cell (1, 5)\n"
         "  objects 4 and 5 share cell (2, 5)\n  objects 6 and 7 share cell (3, 5)\n"
         "  objects 8 and 9 share cell (4, 5)\n  \u2026 and 2 more shared cells\n",
         7},
    };
    TempDir dir;
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = (dir / "level.json").string();
        write_bytes(file, R"({"objects": [)" + c.objects + "]}");
        const ToolRun run = run_tool({"check", file});
        EXPECT_EQ(run.status, 1);
        ASSERT_FALSE(run.lines.empty());
        // Cuts off the first line, with the file name and object count, and its newline, leaving
        // the problem lines to compare.
        EXPECT_EQ(run.out.substr(run.lines.front().size() + 1), c.report);

        const ToolRun all = run_tool({"check", "--all", file});
        EXPECT_EQ(all.status, 1);
        // One line for the count and one for each problem. For shared cells a problem is a cell
        // and not an object, so 14 objects in pairs give 7.
        EXPECT_EQ(all.lines.size(), 1 + c.every_line);
        // The ellipsis stands at the head of the count lines, so finding none shows that --all
        // shortened nothing.
        EXPECT_EQ(all.out.find("\u2026"), std::string::npos);
        EXPECT_EQ(all.lines.front(), run.lines.front());
    }
}

// Asking for help succeeds with status 0 and prints to stdout. No file at all, or an unknown
// option, is wrong usage with status 2, which for fmt sets it apart from the 1 it gives for files
// it skipped or could not read.
TEST(FmtAndCheck, HelpAndUsage) {
    for (const char* command : {"fmt", "check"}) {
        ToolRun help = run_tool({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.out.rfind(std::string("usage: zandrilo-tool ") + command + " FILE...", 0), 0u) << help.out;
        EXPECT_EQ(run_tool({command}).status, 2) << command;
        EXPECT_EQ(run_tool({command, "--frobnicate"}).status, 2) << command;
    }
}

}  // namespace
