#include "editor/analysis_worker.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "playtest/sim/play_world.hpp"

namespace {

// Whether entry i of one list and entry j of the other place the same object.
bool same_object(const ObjectList& a, std::size_t i, const ObjectList& b, std::size_t j) {
    const auto fa = a.fields(i);
    const auto fb = b.fields(j);
    if (!fa || !fb) return !fa && !fb && a.entry(i) == b.entry(j);
    const bool same_id = (fa->id && fb->id) ? *fa->id == *fb->id : fa->id == fb->id;
    return same_id && fa->gx == fb->gx && fa->gy == fb->gy && a.turn_degrees(i) == b.turn_degrees(j);
}

int least_column(const ObjectList* list, std::size_t from, std::size_t to, int least) {
    for (std::size_t i = from; i < to; ++i)
        if (const auto cell = list->cell(i)) least = std::min(least, (*cell)[0]);
    return least;
}

}  // namespace

int first_changed_column(const LevelData& before, const LevelData& after) {
    static const ObjectList NONE;
    const ObjectList& a = before.objects() ? *before.objects() : NONE;
    const ObjectList& b = after.objects() ? *after.objects() : NONE;
    // An edit changes one stretch of the list: objects placed are appended,
    // erased ones leave a gap, moved and turned ones change in place. What
    // lies between the equal head and the equal tail is what changed.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && same_object(a, head, b, head)) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           same_object(a, a.size() - 1 - tail, b, b.size() - 1 - tail))
        ++tail;
    // An entry without a cell changes no column the play-test has.
    const int least = least_column(&a, head, a.size() - tail, INT_MAX);
    return least_column(&b, head, b.size() - tail, least);
}

AnalysisWorker::AnalysisWorker(StepHook step_hook)
    : step_hook_(std::move(step_hook)), thread_([this](std::stop_token stop) { run(stop); }) {}

AnalysisWorker::~AnalysisWorker() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    thread_.request_stop();
    // jthread joins as it goes; the wait wakes on the stop request.
}

void AnalysisWorker::ask(std::uint64_t revision, std::shared_ptr<const LevelData> level, int view_first,
                         int view_last) {
    std::lock_guard lock(mutex_);
    next_ = Job{revision, std::move(level), view_first, view_last, ++generation_};
    wake_.notify_one();
}

void AnalysisWorker::cancel() {
    std::lock_guard lock(mutex_);
    ++generation_;
    next_.reset();
    idle_.notify_all();
}

void AnalysisWorker::wait_until_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !next_ && !busy_; });
}

ShownAnalysis AnalysisWorker::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void AnalysisWorker::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        if (!wake_.wait(lock, stop, [this] { return next_.has_value(); })) return;
        const Job job = std::move(*next_);
        next_.reset();
        busy_ = true;
        // What the edits since the published analysis changed is no longer
        // shown as settled, while the new analysis is under way.
        const std::shared_ptr<const LevelData> shown_level = shown_level_;
        lock.unlock();
        const int changed = shown_level ? first_changed_column(*shown_level, *job.level) : 0;
        lock.lock();
        if (job.generation == generation_ && shown_.analysis) {
            const int reached = shown_.analysis->finished ? INT_MAX : shown_.analysis->analysed_to_column;
            shown_.unsettled_from_column = std::min(changed, reached);
        }
        lock.unlock();
        analyse(job, stop);
        lock.lock();
        busy_ = false;
        if (!next_) idle_.notify_all();
    }
}

void AnalysisWorker::analyse(const Job& job, std::stop_token stop) {
    const double end_wall_x = build_play_world(*job.level).end_wall_x;
    AnalysisRequest request;
    request.view_first_column = job.view_first;
    request.view_last_column = job.view_last;
    request.keep_going = [&] {
        if (step_hook_) step_hook_();
        std::lock_guard lock(mutex_);
        return !stop.stop_requested() && job.generation == generation_;
    };
    request.on_view_ready = [&](const LevelAnalysis& part) {
        if (!part.finished) publish(job, part, end_wall_x);
    };
    if (const std::optional<LevelAnalysis> whole = analyser_.analyse(*job.level, request))
        publish(job, *whole, end_wall_x);
}

void AnalysisWorker::publish(const Job& job, const LevelAnalysis& analysis, double end_wall_x) {
    auto copy = std::make_shared<const LevelAnalysis>(analysis);
    std::lock_guard lock(mutex_);
    if (job.generation != generation_) return;
    shown_.revision = job.revision;
    shown_.analysis = std::move(copy);
    shown_.end_wall_x = end_wall_x;
    shown_.unsettled_from_column = analysis.finished ? INT_MAX : analysis.analysed_to_column;
    shown_level_ = job.level;
}
