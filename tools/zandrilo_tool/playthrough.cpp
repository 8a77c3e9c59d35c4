/*
 * Plays a level with scripted events and turns each painted frame into one frame of video. The
 * video is opened before the play-test is built, so a file that cannot be opened costs no run.
 * After the last frame the video still has to be finished, and that step can fail with an error of
 * its own.
 */
#include "playthrough.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/world.hpp"
#include "command_options.hpp"
#include "progress.hpp"
#include "video_file.hpp"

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
    Progress progress(command);
    const auto started = std::chrono::steady_clock::now();
    std::size_t next = 0;
    for (long long f = 1; f <= frames; ++f) {
        run.program.step(frame_events(events, next, f));
        // The frame in which the play-test hands back shows no play-test.
        if (run.returned()) break;
        run.program.paint();
        if (!video->add(run.program.screen)) {
            // The progress line is blanked first, or the message would begin in the middle of it.
            progress.clear();
            std::fprintf(stderr, "zandrilo-tool %s: %s\n", command.c_str(), cannot_be_written(file).c_str());
            return false;
        }
        if (progress.due()) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // The time so far per frame, times the frames to go: 10 s for 100 of 400 frames leaves
            // 30 s. As f starts at 1, the division is never by zero.
            const double left = seconds * static_cast<double>(frames - f) / static_cast<double>(f);
            progress.show("video frame " + std::to_string(f) + " of " + std::to_string(frames) + ", " +
                          std::to_string(std::lround(left)) + " s left");
        }
    }
    progress.clear();
    error = video->finish();
    if (!error.empty()) {
        std::fprintf(stderr, "zandrilo-tool %s: %s\n", command.c_str(), error.c_str());
        return false;
    }
    return true;
}
