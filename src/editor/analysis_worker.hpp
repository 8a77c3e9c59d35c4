#pragma once

#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "playtest/solver/level_analysis.hpp"
#include "storage/level/level_document.hpp"

// What the editor shows of the analysis: the newest one the worker
// published, whole or told once the view's columns were done, never a mix of
// two. Its level may be older than the one edited now: the columns from
// `unsettled_from_column` on may then be wrong.
struct ShownAnalysis {
    std::uint64_t revision = 0;  // of the level analysed
    std::shared_ptr<const LevelAnalysis> analysis;  // null before the first
    double end_wall_x = 0.0;  // the level's end, world pixels
    // The first column that is not analysed for the newest level handed
    // over: the first an edit since touched, or one the analysis has not
    // reached yet. INT_MAX when every column is.
    int unsettled_from_column = INT_MAX;
};

// Keeps an analysis of the level being edited up to date on a thread of its
// own, so that the editor never waits for the solver. Each level handed
// over cancels the work in hand; the editor picks up what was published
// when it draws. A run that must replay exactly (a script) waits instead.
class AnalysisWorker {
public:
    // Told before each step of the search, on the worker's thread: a test
    // holds the work there to cancel it at a known point.
    using StepHook = std::function<void()>;
    explicit AnalysisWorker(StepHook step_hook = {});
    AnalysisWorker(const AnalysisWorker&) = delete;
    AnalysisWorker& operator=(const AnalysisWorker&) = delete;
    // Cancels the work in hand and waits for the thread to end.
    ~AnalysisWorker();

    // The level as it is at `revision`, to analyse the columns from
    // view_first to view_last first.
    void ask(std::uint64_t revision, std::shared_ptr<const LevelData> level, int view_first, int view_last);
    // Cancels the work in hand; what was published stays.
    void cancel();
    // Waits until the work asked for has ended, analysed or cancelled.
    void wait_until_idle();

    ShownAnalysis shown() const;

private:
    struct Job {
        std::uint64_t revision = 0;
        std::shared_ptr<const LevelData> level;
        int view_first = 0;
        int view_last = 0;
        std::uint64_t generation = 0;
    };
    void run(std::stop_token stop);
    void analyse(const Job& job, std::stop_token stop);
    // Publishes an analysis of the job's level unless a newer one was asked for.
    void publish(const Job& job, const LevelAnalysis& analysis, double end_wall_x);

    StepHook step_hook_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::optional<Job> next_;
    bool busy_ = false;
    std::uint64_t generation_ = 0;  // moved on by every ask and cancel
    ShownAnalysis shown_;
    // The level the published analysis is of, to find what an edit changed.
    std::shared_ptr<const LevelData> shown_level_;
    LevelAnalyser analyser_;  // the worker thread's alone
    std::jthread thread_;     // last: it starts once everything above is made
};

// The first column in which the two levels' objects differ; INT_MAX when
// they hold the same objects in the same order.
int first_changed_column(const LevelData& before, const LevelData& after);
