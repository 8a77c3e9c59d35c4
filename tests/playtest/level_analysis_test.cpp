// The analyser reuses what an edit cannot have changed: after any edit its
// answer is the one a fresh analysis of the edited level gives.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "playtest/solver/level_analysis.hpp"
#include "storage/level/level_document.hpp"
#include "support/analysis_compare.hpp"
#include "support/tool_run.hpp"

namespace {

using Json = nlohmann::ordered_json;

// A missing or malformed sample ends in nlohmann's parse_error, which fails the test there instead
// of handing on an empty level.
Json sample_json(const std::string& name) {
    std::ifstream in(tool_run::source_dir() / "levels" / (name + ".json"));
    return Json::parse(in);
}

LevelData analysed_level(const Json& j) { return LevelData::from_json(j); }

// For runs that must not be cancelled. An empty answer is recorded as a failure, and a default
// analysis is handed back so the caller never dereferences an empty optional.
LevelAnalysis analysed(LevelAnalyser& analyser, const LevelData& level) {
    std::optional<LevelAnalysis> a = analyser.analyse(level, {});
    EXPECT_TRUE(a);
    return a ? *a : LevelAnalysis{};
}

// One change to a sample level. An edit may place, erase or do neither; what only labels a
// failure, and level names the sample to load.
struct Edit {
    const char* what;
    const char* level;
    // A place (id, gx, gy), or an erase of the object at this place in the list.
    std::optional<std::tuple<const char*, int, int>> place;
    // Negative means no erase, since 0 is a real index: the first object.
    int erase = -1;
};

// Takes the level by value, so the caller's copy stays as the unedited side of the comparison. A
// placed object goes to the end of the list, leaving the indices of the others as they were.
Json edited(Json level, const Edit& e) {
    if (e.place) {
        const auto& [id, gx, gy] = *e.place;
        level["objects"].push_back({{"id", id}, {"gx", gx}, {"gy", gy}});
    }
    if (e.erase >= 0) level["objects"].erase(static_cast<std::size_t>(e.erase));
    return level;
}

// The places are spread over the level (columns 6, 40, 80 and 120 of first_steps), so that the
// part which can be reused ranges from almost nothing to nearly everything.
const Edit ANALYSED_EDITS[] = {
    {"a spike at the start", "first_steps", std::tuple{"spike", 6, 9}, -1},
    {"a block in the middle", "first_steps", std::tuple{"block", 40, 7}, -1},
    {"the first object gone", "first_steps", std::nullopt, 0},
    {"a spike near the end", "first_steps", std::tuple{"spike", 80, 9}, -1},
    {"an object past the end", "first_steps", std::tuple{"block", 120, 2}, -1},
    {"a wall in the middle", "wave_tunnel", std::tuple{"block", 45, 9}, -1},
    {"a spike at the end", "gravity_garden", std::tuple{"spike", 85, 9}, -1},
};

TEST(LevelAnalyser, AnEditsAnalysisIsAFreshAnalysisOfTheEditedLevel) {
    for (const Edit& e : ANALYSED_EDITS) {
        SCOPED_TRACE(std::string(e.level) + ": " + e.what);
        const Json before = sample_json(e.level);
        const Json after = edited(before, e);
        LevelAnalyser analyser;
        // The result is dropped: this run only gives the analyser an earlier level to reuse from.
        analysed(analyser, analysed_level(before));
        const LevelAnalysis reused = analysed(analyser, analysed_level(after));
        LevelAnalyser fresh;
        expect_same_analysis(reused, analysed(fresh, analysed_level(after)));
        // And back again.
        expect_same_analysis(analysed(analyser, analysed_level(before)), analysed(fresh, analysed_level(before)));
    }
}

TEST(LevelAnalyser, TheEditedColumnIsWhereItFindsTheDifference) {
    const Json before = sample_json("first_steps");
    LevelAnalyser analyser;
    // With nothing analysed yet there is nothing to compare with, so everything counts as
    // different.
    EXPECT_TRUE(analyser.difference_from_last(analysed_level(before)).everything);
    analysed(analyser, analysed_level(before));
    const auto same = analyser.difference_from_last(analysed_level(before));
    EXPECT_FALSE(same.everything);
    // An empty from_x together with everything false means that no difference was found.
    EXPECT_FALSE(same.from_x);
    const auto spike = analyser.difference_from_last(analysed_level(edited(before, {"", "", std::tuple{"spike", 40, 9}, -1})));
    ASSERT_TRUE(spike.from_x);
    // Columns are 60 wide, so column 40 covers x from 2400 up to, but not including, 2460.
    EXPECT_GE(*spike.from_x, 40 * 60);
    EXPECT_LT(*spike.from_x, 41 * 60);
    // Only the settings change here, not the objects, so there is no column to start from and the
    // whole level counts as different.
    Json recoloured = before;
    recoloured["settings"] = {{"bg", {1, 2, 3}}};
    EXPECT_TRUE(analyser.difference_from_last(analysed_level(recoloured)).everything);
}

// After an edit near the end, the analysis searches the frames from there
// only: it asks whether to go on far fewer times than a fresh one.
TEST(LevelAnalyser, AnEditNearTheEndSearchesFromThereOnly) {
    const Json before = sample_json("first_steps");
    const Json after = edited(before, {"", "", std::tuple{"spike", 80, 9}, -1});
    // The callback counts before it compares, so it always answers true: it measures the work
    // without ever cancelling it.
    const auto asks = [](LevelAnalyser& analyser, const Json& level) {
        int asked = 0;
        EXPECT_TRUE(analyser.analyse(analysed_level(level), {.keep_going = [&] { return ++asked > 0; }}));
        return asked;
    };
    LevelAnalyser analyser;
    // Both counts must come from the same analyser in this order, as the second run is cheap only
    // because of the first.
    const int fresh = asks(analyser, before);
    const int again = asks(analyser, after);
    // The floor keeps the ratio below meaningful: with 401 questions the second run may ask at
    // most 99.
    EXPECT_GT(fresh, 400);
    EXPECT_LT(again, fresh / 4);
}

// A cancelled analysis is no answer, and the next one is the fresh one.
TEST(LevelAnalyser, ACancelledAnalysisLeavesTheNextOneFresh) {
    const Json before = sample_json("first_steps");
    const Json middle = edited(before, {"", "", std::tuple{"spike", 30, 8}, -1});
    const Json after = edited(middle, {"", "", std::tuple{"block", 60, 6}, -1});
    // The callback refuses at question number asks: 1 stops at the very first one, 50 after 49
    // yeses. This cancels at different depths of the search.
    for (int asks : {1, 50, 300}) {
        SCOPED_TRACE(asks);
        LevelAnalyser analyser;
        analysed(analyser, analysed_level(before));
        int asked = 0;
        bool told = false;
        const std::optional<LevelAnalysis> cancelled =
            analyser.analyse(analysed_level(middle), {.on_view_ready = [&](const LevelAnalysis&) { told = true; },
                                                .keep_going = [&] { return ++asked < asks; }});
        EXPECT_FALSE(cancelled);
        LevelAnalyser fresh;
        // The level after differs from middle only at column 60, but from before already at column
        // 30. Had the cancelled run been kept as the last one, the spike at column 30 could be
        // missed here.
        expect_same_analysis(analysed(analyser, analysed_level(after)), analysed(fresh, analysed_level(after)));
        expect_same_analysis(analysed(analyser, analysed_level(middle)), analysed(fresh, analysed_level(middle)));
    }
}

// The view's columns come first: told once, with the runs past the view,
// before the whole analysis, whose deaths in the view are the same.
TEST(LevelAnalyser, TheViewIsToldFirst) {
    const LevelData level = analysed_level(sample_json("first_steps"));
    LevelAnalyser analyser;
    // Collecting every call, not just a flag, lets the size check below catch a second telling.
    std::vector<LevelAnalysis> told;
    const std::optional<LevelAnalysis> whole = analyser.analyse(
        level, {.view_first_column = 20, .view_last_column = 40,
                .on_view_ready = [&](const LevelAnalysis& a) { told.push_back(a); }});
    ASSERT_TRUE(whole);
    ASSERT_EQ(told.size(), 1u);
    const LevelAnalysis& view = told[0];
    EXPECT_FALSE(view.finished);
    EXPECT_GT(view.analysed_to_column, 40);
    EXPECT_LT(view.analysed_to_column, 50);
    // Keeps deaths left of x 2400, the start of column 40. There is no lower bound, so columns
    // before 20 are compared too, and the order of the deaths counts as well.
    const auto in_view = [](const std::vector<DeathSpot>& deaths) {
        std::vector<std::tuple<int, int, long long>> out;
        for (const DeathSpot& d : deaths)
            if (d.x < 40 * 60) out.emplace_back(d.x, d.y, d.runs);
        return out;
    };
    EXPECT_EQ(in_view(view.result.deaths), in_view(whole->result.deaths));
    // Without this, two empty lists would pass as equal.
    EXPECT_FALSE(in_view(view.result.deaths).empty());
    EXPECT_TRUE(whole->finished);
}

}  // namespace
