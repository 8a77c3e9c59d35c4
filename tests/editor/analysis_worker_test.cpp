// The editor's background analysis: what it publishes is always a whole
// analysis of one level, a cancelled one publishes nothing, and what an edit
// touched shows as not analysed until the new analysis comes.
#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <mutex>

#include <nlohmann/json.hpp>

#include "editor/analysis_worker.hpp"
#include "support/analysis_compare.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The objects keep the order given, which the changed-column cases below rely on. The test and the
// worker can share the const level.
std::shared_ptr<const LevelData> level_of(const std::vector<std::array<int, 2>>& spikes) {
    Json objects = Json::array();
    for (const auto& [gx, gy] : spikes) objects.push_back({{"id", "spike"}, {"gx", gx}, {"gy", gy}});
    return std::make_shared<const LevelData>(LevelData::from_json({{"name", "W"}, {"objects", objects}}));
}

// Holds the worker's search at its next step until opened.
class Gate {
public:
    // Called from the worker's search. It tells the test that a step was reached, then waits;
    // wait() gives up the mutex meanwhile, so open() can get in. Once open, later steps pass
    // without stopping.
    void operator()() {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void wait_reached() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Clearing reached_ too makes the next wait_reached() wait for a new step instead of returning
    // on an old one. Call it while the worker is idle, as a step under way could set the flag
    // again.
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
        reached_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// The reference result: the same level analysed directly, with no worker or gate between.
LevelAnalysis fresh(const LevelData& level) { return *LevelAnalyser().analyse(level, {}); }

TEST(AnalysisWorker, ACancelledAnalysisPublishesNothing) {
    Gate gate;
    // The gate is declared first so that it is destroyed last: the worker's hook holds a reference
    // to it.
    AnalysisWorker worker([&gate] { gate(); });
    worker.ask(1, level_of({{10, 9}, {20, 9}}), 0, 20);
    gate.wait_reached();
    worker.cancel();
    // Opened only after the cancel, so the search cannot finish before it. Left shut, it would
    // hold the worker and the wait below would not end.
    gate.open();
    worker.wait_until_idle();
    EXPECT_EQ(worker.shown().analysis, nullptr);
}

TEST(AnalysisWorker, ALevelHandedOverMidwayReplacesTheOneInHandWhole) {
    Gate gate;
    AnalysisWorker worker([&gate] { gate(); });
    const auto first = level_of({{10, 9}, {20, 9}});
    const auto second = level_of({{10, 9}, {11, 9}, {12, 9}, {13, 9}, {30, 9}});
    worker.ask(1, first, 0, 20);
    gate.wait_reached();
    worker.ask(2, second, 0, 20);
    gate.open();
    worker.wait_until_idle();
    const ShownAnalysis shown = worker.shown();
    EXPECT_EQ(shown.revision, 2u);
    ASSERT_NE(shown.analysis, nullptr);
    EXPECT_TRUE(shown.analysis->finished);
    EXPECT_EQ(shown.unsettled_from_column, INT_MAX);
    // The levels part at column 11, so a result mixed from both searches would differ from an
    // analysis of the second alone.
    expect_same_analysis(*shown.analysis, fresh(*second));
}

TEST(AnalysisWorker, WhatAnEditTouchedShowsAsNotAnalysedUntilTheNewAnalysisComes) {
    Gate gate;
    gate.open();
    AnalysisWorker worker([&gate] { gate(); });
    const auto before = level_of({{10, 9}, {20, 9}});
    worker.ask(1, before, 0, 20);
    worker.wait_until_idle();
    ASSERT_NE(worker.shown().analysis, nullptr);
    EXPECT_EQ(worker.shown().unsettled_from_column, INT_MAX);

    gate.close();
    const auto after = level_of({{10, 9}, {20, 9}, {35, 9}});
    worker.ask(2, after, 0, 20);
    gate.wait_reached();
    // The old analysis still shows, whole, the edited columns unsettled.
    const ShownAnalysis meanwhile = worker.shown();
    EXPECT_EQ(meanwhile.revision, 1u);
    expect_same_analysis(*meanwhile.analysis, fresh(*before));
    // Both levels have the spikes at 10 and 20. The one added at 35 is the first difference, so
    // the columns before it stay settled.
    EXPECT_EQ(meanwhile.unsettled_from_column, 35);
    gate.open();
    worker.wait_until_idle();
    EXPECT_EQ(worker.shown().revision, 2u);
    EXPECT_EQ(worker.shown().unsettled_from_column, INT_MAX);
    expect_same_analysis(*worker.shown().analysis, fresh(*after));
}

struct ChangeCase {
    std::vector<std::array<int, 2>> before;
    std::vector<std::array<int, 2>> after;
    int column;
};

TEST(AnalysisWorker, TheFirstChangedColumnIsTheLeastAnEditTouched) {
    // The least column touched counts, whichever level it is in: a spike moved from 20 to 11 gives
    // 11, from 20 to 40 gives 20. In the last case the answer is 30, not 6, so a spike that only
    // shifts up the list is no change.
    const ChangeCase cases[] = {
        {{{3, 9}, {8, 9}}, {{3, 9}, {8, 9}}, INT_MAX},             // nothing
        {{{3, 9}, {8, 9}}, {{3, 9}, {8, 9}, {12, 9}}, 12},         // placed
        {{{3, 9}, {5, 9}, {8, 9}}, {{3, 9}, {8, 9}}, 5},           // erased
        {{{3, 9}, {20, 9}, {8, 9}}, {{3, 9}, {11, 8}, {8, 9}}, 11},  // moved back
        {{{3, 9}, {20, 9}}, {{3, 9}, {40, 9}}, 20},                // moved on
        {{{30, 9}, {6, 9}}, {{6, 9}}, 30},                         // the first erased
    };
    for (const ChangeCase& c : cases)
        EXPECT_EQ(first_changed_column(*level_of(c.before), *level_of(c.after)), c.column) << c.column;
}

}  // namespace
