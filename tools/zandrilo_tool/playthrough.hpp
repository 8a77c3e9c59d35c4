#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "headless.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "storage/level/level_ref.hpp"

// A play-through video: the play-test run with the script's events, each
// frame painted exactly as the program paints it and encoded, until the
// play-test hands control back or `frames` have been played. Progress goes
// to standard error when it is a terminal. From `start`, when given, as
// 'sim --from' starts. Prints the problem and returns false when the video
// could not be written; nothing is then left at `file`.
bool write_playthrough_video(const std::string& command, const LevelDataRef& level, const Script& events,
                             long long frames, const std::filesystem::path& file,
                             const std::filesystem::path& settings_file,
                             const std::optional<PlaytestSim>& start = std::nullopt);
