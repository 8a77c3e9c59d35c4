#include "playthrough.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/world.hpp"
#include "video_file.hpp"

namespace {

// One line on a terminal, written over as the frames go by.
class Progress {
public:
    Progress(std::string command, long long total)
        : command_(std::move(command)), total_(total), shown_(::isatty(STDERR_FILENO) == 1),
          started_(std::chrono::steady_clock::now()) {}
    ~Progress() {
        if (shown_ && drawn_) std::fputs("\r\x1b[K", stderr);
    }
    void at(long long done) {
        if (!shown_ || done % 30 != 0) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const double left = done > 0 ? seconds * static_cast<double>(total_ - done) / static_cast<double>(done) : 0.0;
        std::fprintf(stderr, "\r\x1b[Kzandrilo-tool %s: video frame %lld of %lld, %.0f s left", command_.c_str(), done,
                     total_, left);
        std::fflush(stderr);
        drawn_ = true;
    }

private:
    std::string command_;
    long long total_;
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point started_;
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
    static const std::vector<Event> NO_EVENTS;
    Progress progress(command, frames);
    for (long long f = 1; f <= frames; ++f) {
        const auto it = events.find(f);
        run.program.step(it == events.end() ? NO_EVENTS : it->second);
        // The frame in which the play-test hands back shows no play-test.
        if (run.returned()) break;
        run.program.paint();
        if (!video->add(run.program.screen)) {
            std::fprintf(stderr, "zandrilo-tool %s: cannot write %s\n", command.c_str(), file.c_str());
            return false;
        }
        progress.at(f);
    }
    error = video->finish();
    if (!error.empty()) {
        std::fprintf(stderr, "zandrilo-tool %s: %s\n", command.c_str(), error.c_str());
        return false;
    }
    return true;
}
