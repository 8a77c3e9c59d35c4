/*
 * Shortens a failing storm by emptying runs of frames, first half the storm long and then halved
 * down to one frame, and keeps a trial when its replay fails with the same words.
 */
#include "monkey_shrink.hpp"

void shrink_storm(StormSteps& played, const StormFailure& failure, const std::string& kind,
                  const ProgramFolders& shipped, std::chrono::steady_clock::time_point give_up) {
    auto in_budget = [&] { return std::chrono::steady_clock::now() < give_up; };
    for (std::size_t chunk = played.size() / 2; chunk >= 1 && in_budget(); chunk /= 2) {
        for (std::size_t at = 0; at + chunk <= played.size() && in_budget();) {
            StormSteps trial = played;
            bool dropped = false;
            for (std::size_t k = at; k < at + chunk; ++k) {
                dropped = dropped || !trial[k].empty();
                trial[k].clear();
            }
            bool same = false;
            if (dropped) {
                StormFolder folder(kind, shipped);
                auto again = Storm(folder.path).replay(trial);
                same = again && again->what == failure.what;
                if (same) {
                    // Frames count from 1, so this keeps the failing frame as the last: a failure
                    // in frame 7 leaves 7 entries.
                    trial.resize(static_cast<std::size_t>(again->frame));
                    played = trial;
                }
            }
            if (!same) at += chunk;
        }
        if (chunk == 1) break;
    }
}
