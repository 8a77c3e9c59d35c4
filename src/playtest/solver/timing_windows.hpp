#pragma once

#include <vector>

#include "playtest/solver/solver.hpp"
#include "storage/level/level_ref.hpp"

// How much room each press of a completing run has: the frames to which the
// press (with its release, moved by the same amount) can be moved, every
// other input left in place, while the run still completes the level
// without dying.
struct PressWindow {
    int number = 0;            // from 1, in the run's order
    long long frame = 0;       // where the run presses
    int column = 0;            // the player's box column in that frame
    long long earliest = 0;    // the window: earliest..latest, frame included
    long long latest = 0;
    bool cut_before = false;   // one frame earlier would cross the previous press
    bool cut_after = false;    // one frame later would cross the next press

    long long width() const { return latest - earliest + 1; }
};

// The windows of the presses of `events`, a run of the level that completes
// it (solve_level's). Uses `threads` threads, at least one.
std::vector<PressWindow> press_windows(const LevelData& level, const std::vector<ScriptedEvent>& events,
                                       unsigned threads = 2);
