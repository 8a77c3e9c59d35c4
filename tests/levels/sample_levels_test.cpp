// The sample levels in levels/ replayed with their stored input scripts: each
// must still be completed, through the modes and objects it was built around.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/catalogue.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/json/json_value_text.hpp"
#include "support/temp_dir.hpp"
#include "support/tool_run.hpp"

namespace fs = std::filesystem;

namespace {

// The test main hands both paths over: the checkout and the built tool.
fs::path source_dir() {
    const char* dir = std::getenv("ZANDRILO_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(".");
}

struct SimRun {
    int status = -1;
    std::vector<nlohmann::ordered_json> frames;
};

// Runs zandrilo-tool sim and parses its one JSON line per frame.
SimRun run_sim(const fs::path& level, const fs::path* script, int frames) {
    std::vector<std::string> args{level.string()};
    if (script) args.insert(args.end(), {"--input", script->string()});
    args.insert(args.end(), {"--frames", std::to_string(frames)});
    TempDir scratch;
    tool_run::Result result = tool_run::run_tool("", "sim", args, scratch / "stderr.txt");
    SimRun run;
    run.status = result.status;
    for (const std::string& line : result.lines) {
        auto frame = nlohmann::ordered_json::parse(line, nullptr, false);
        EXPECT_FALSE(frame.is_discarded()) << "not a JSON line: " << line;
        if (!frame.is_discarded()) run.frames.push_back(frame);
    }
    return run;
}

struct SampleLevel {
    const char* name;
    std::set<std::string> modes;  // every mode the run passes through
    int orbs;                     // orbs used by the end of the run
    int portals;                  // portals passed by the end of the run
    bool gravity_flips;           // whether gravity is flipped on the way
};

// What each level was built to make the player do.
const std::vector<SampleLevel> SAMPLE_LEVELS = {
    {"first_steps", {"cube"}, 2, 0, false},
    {"neon_hangar", {"cube", "ship"}, 0, 2, false},
    {"gravity_garden", {"cube", "ball"}, 2, 2, true},
    {"wave_tunnel", {"cube", "wave"}, 0, 2, false},
    // The ball enters the lower of two stacked wave portals; the wave it
    // becomes, set at y 384, passes the upper one too.
    {"grand_tour", {"cube", "ship", "ball", "wave"}, 1, 5, true},
};

// Long enough for every sample level and its completion animation.
constexpr int FRAMES = 1200;

void PrintTo(const SampleLevel& lv, std::ostream* os) { *os << lv.name; }

class SampleLevels : public testing::TestWithParam<SampleLevel> {};

TEST_P(SampleLevels, StoredScriptCompletesTheLevelWithoutDying) {
    const SampleLevel& lv = GetParam();
    const fs::path level = source_dir() / "levels" / (std::string(lv.name) + ".json");
    const fs::path script = source_dir() / "tests" / "levels" / (std::string(lv.name) + ".input");
    ASSERT_TRUE(fs::is_regular_file(level)) << level;
    ASSERT_TRUE(fs::is_regular_file(script)) << script;

    SimRun run = run_sim(level, &script, FRAMES);
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.frames.empty());

    int completed_at = 0;
    std::set<std::string> modes;
    bool flipped = false;
    for (const auto& f : run.frames) {
        ASSERT_NE(f.at("state"), "dead") << lv.name << " dies in frame " << f.at("f") << " at x " << f.at("px");
        modes.insert(f.at("mode").get<std::string>());
        flipped = flipped || f.at("grav").get<bool>();
        if (completed_at == 0 && f.at("state") == "completed") completed_at = f.at("f").get<int>();
    }
    EXPECT_GT(completed_at, 0) << lv.name << " is no longer completed; furthest frame "
                               << run.frames.back().dump();
    // The run hands back to the editor once the completion animation is over.
    EXPECT_EQ(run.frames.back().at("state"), "returned");
    EXPECT_EQ(modes, lv.modes);
    EXPECT_EQ(flipped, lv.gravity_flips);
    EXPECT_EQ(run.frames.back().at("orbs").get<int>(), lv.orbs);
    EXPECT_EQ(run.frames.back().at("portals").get<int>(), lv.portals);
}

// The stored scripts are the solver's: solving a sample level again writes
// the same script, and the frame it names is the one `sim` completes it in.
TEST_P(SampleLevels, SolverWritesTheStoredScript) {
    const SampleLevel& lv = GetParam();
    const fs::path level = source_dir() / "levels" / (std::string(lv.name) + ".json");
    const fs::path stored = source_dir() / "tests" / "levels" / (std::string(lv.name) + ".input");
    TempDir scratch;
    const fs::path script = scratch / "solved.input";
    tool_run::Result solved =
        tool_run::run_tool("", "solve", {level.string(), "--out", script.string()}, scratch / "stderr.txt");
    ASSERT_EQ(solved.status, 0) << solved.err;
    ASSERT_EQ(solved.lines.size(), 2u);
    EXPECT_EQ(solved.lines[1], "wrote the run to " + script.string());
    EXPECT_EQ(read_text_file(script), read_text_file(stored))
        << "after changing a level, write its script anew with zandrilo-tool solve --out";

    SimRun run = run_sim(level, &script, FRAMES);
    ASSERT_EQ(run.status, 0);
    int completed_at = 0;
    for (const auto& f : run.frames) {
        ASSERT_NE(f.at("state"), "dead") << lv.name << " dies in frame " << f.at("f");
        if (completed_at == 0 && f.at("state") == "completed") completed_at = f.at("f").get<int>();
    }
    EXPECT_EQ(solved.lines[0].rfind("completed at frame " + std::to_string(completed_at) + " with ", 0), 0u)
        << solved.lines[0];
}

TEST_P(SampleLevels, LevelCannotBeCompletedWithoutInput) {
    const SampleLevel& lv = GetParam();
    const fs::path level = source_dir() / "levels" / (std::string(lv.name) + ".json");
    SimRun run = run_sim(level, nullptr, 400);
    ASSERT_EQ(run.status, 0);
    bool died = false;
    for (const auto& f : run.frames) {
        EXPECT_NE(f.at("state"), "completed");
        died = died || f.at("state") == "dead";
    }
    EXPECT_TRUE(died) << lv.name << " lets an idle player live for 400 frames";
}

TEST_P(SampleLevels, ScriptAsksForSeveralPresses) {
    const SampleLevel& lv = GetParam();
    std::ifstream in(source_dir() / "tests" / "levels" / (std::string(lv.name) + ".input"));
    ASSERT_TRUE(in);
    int presses = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with(" key Space") && line.rfind("#", 0) != 0) ++presses;
    }
    EXPECT_GE(presses, 4);
}

TEST_P(SampleLevels, FileIsInTheProgramsOwnForm) {
    const SampleLevel& lv = GetParam();
    const fs::path level = source_dir() / "levels" / (std::string(lv.name) + ".json");
    auto text = read_text_file(level);
    ASSERT_TRUE(text.has_value());
    auto doc = parse_json_text(*text);
    ASSERT_TRUE(doc.has_value());
    // Saving the level from the editor must not change a single byte.
    EXPECT_EQ(to_file_text(*doc), *text);
    ASSERT_TRUE(doc->at("objects").is_array());
    for (const auto& obj : doc->at("objects")) {
        EXPECT_NE(find_palette_item(obj.at("id").get<std::string>()), nullptr) << obj.dump();
        // Rows 2 to 9 are the ones the play-test shows and the editor reaches.
        EXPECT_GE(obj.at("gy").get<int>(), 2) << obj.dump();
        EXPECT_LE(obj.at("gy").get<int>(), 9) << obj.dump();
        EXPECT_GE(obj.at("gx").get<int>(), 0) << obj.dump();
    }
    const auto& music = doc->at("settings").at("music").get<std::string>();
    EXPECT_TRUE(fs::is_regular_file(source_dir() / "assets" / "music" / music)) << music;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleLevels, testing::ValuesIn(SAMPLE_LEVELS),
                         [](const testing::TestParamInfo<SampleLevel>& info) { return std::string(info.param.name); });

TEST(SampleLevelSet, EveryObjectOfThePaletteAndEveryModeAppears) {
    std::set<std::string> ids;
    for (const auto& lv : SAMPLE_LEVELS) {
        auto doc = read_json_object_file(source_dir() / "levels" / (std::string(lv.name) + ".json"));
        ASSERT_TRUE(doc.has_value()) << lv.name;
        for (const auto& obj : doc->at("objects")) ids.insert(obj.at("id").get<std::string>());
    }
    for (const auto& item : PALETTE) EXPECT_TRUE(ids.count(std::string(item.id))) << item.id << " is in no sample level";

    std::set<std::string> modes;
    for (const auto& lv : SAMPLE_LEVELS) modes.insert(lv.modes.begin(), lv.modes.end());
    EXPECT_EQ(modes, (std::set<std::string>{"cube", "ship", "ball", "wave"}));
}

}  // namespace
