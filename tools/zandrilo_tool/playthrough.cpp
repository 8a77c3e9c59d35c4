#include "playthrough.hpp"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "content/world.hpp"
#include "command_options.hpp"
#include "progress.hpp"
#include "video_file.hpp"

namespace {

// Pictures drawn but not yet encoded: enough to ride out an encoder that
// takes a few frames at once, few enough to stay a few megabytes.
constexpr std::size_t FRAMES_AHEAD = 3;

// The frames between the thread that draws them and the one that encodes
// them, in order. The drawing side waits when FRAMES_AHEAD are waiting, the
// encoding side when none is; either side may stop the other.
class FrameQueue {
public:
    FrameQueue() {
        for (std::size_t i = 0; i < FRAMES_AHEAD; ++i) spare_.push_back(Surface::create_opaque(WIDTH, HEIGHT));
    }

    // A picture to draw into; empty once the encoding side has stopped.
    Surface take_spare() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !spare_.empty() || stopped_; });
        if (stopped_) return {};
        Surface s = std::move(spare_.back());
        spare_.pop_back();
        return s;
    }
    void push_drawn(Surface frame) {
        {
            std::lock_guard lock(mutex_);
            drawn_.push_back(std::move(frame));
        }
        changed_.notify_all();
    }
    // The drawing side has drawn its last frame.
    void end() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
    }

    // The next drawn frame; empty after the last.
    Surface take_drawn() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !drawn_.empty() || ended_; });
        if (drawn_.empty()) return {};
        Surface s = std::move(drawn_.front());
        drawn_.pop_front();
        return s;
    }
    void give_back(Surface frame) {
        {
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(frame));
        }
        changed_.notify_all();
    }
    // The encoding side gives up: the drawing side stops at its next frame.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Surface> spare_;
    std::deque<Surface> drawn_;
    bool ended_ = false;
    bool stopped_ = false;
};

}  // namespace

bool write_playthrough_video(const std::string& command, const LevelDataRef& level, const Script& events,
                             long long frames, const std::filesystem::path& file,
                             const std::filesystem::path& settings_file, const std::optional<PlaytestSim>& start) {
    std::string error;
    std::unique_ptr<VideoFile> video = VideoFile::open(file, WIDTH, HEIGHT, error);
    if (!video) {
        std::fprintf(stderr, "zandrilo-tool %s: %s\n", command.c_str(), error.c_str());
        return false;
    }
    HeadlessPlaytest run(level, true, settings_file);
    if (start) run.playtest->start_from(*start);

    // The play-test is drawn on a thread of its own, which only it touches,
    // while this one converts and encodes the frames drawn before: the two
    // halves of a frame's cost overlap, and the encoder's own threads take
    // what is left of the machine.
    FrameQueue queue;
    std::thread drawing([&] {
        std::size_t next = 0;
        for (long long f = 1; f <= frames; ++f) {
            run.program.step(frame_events(events, next, f));
            // The frame in which the play-test hands back shows no play-test.
            if (run.returned()) break;
            run.program.paint();
            Surface frame = queue.take_spare();
            if (!frame) break;
            frame.blit_replace(run.program.screen, 0, 0);
            queue.push_drawn(std::move(frame));
        }
        queue.end();
    });

    Progress progress(command);
    const auto started = std::chrono::steady_clock::now();
    bool written = true;
    long long f = 0;
    while (Surface frame = queue.take_drawn()) {
        ++f;
        written = video->add(frame);
        queue.give_back(std::move(frame));
        if (!written) {
            queue.stop();
            break;
        }
        if (progress.due()) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const double left = seconds * static_cast<double>(frames - f) / static_cast<double>(f);
            progress.show("video frame " + std::to_string(f) + " of " + std::to_string(frames) + ", " +
                          std::to_string(std::lround(left)) + " s left");
        }
    }
    drawing.join();
    progress.clear();
    if (!written) {
        std::fprintf(stderr, "zandrilo-tool %s: %s\n", command.c_str(), cannot_be_written(file).c_str());
        return false;
    }
    error = video->finish();
    if (!error.empty()) {
        std::fprintf(stderr, "zandrilo-tool %s: %s\n", command.c_str(), error.c_str());
        return false;
    }
    return true;
}
