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
    // The window with the later presses free: the frames in which the press
    // can come, with the inputs before it as the run has them, and still
    // leave some way to complete the level. It holds the window above; it
    // is searched at most FREE_WINDOW_REACH frames beyond it on either side.
    long long free_earliest = 0;
    long long free_latest = 0;

    long long width() const { return latest - earliest + 1; }
    long long free_width() const { return free_latest - free_earliest + 1; }
};

// Beyond this many frames past the fixed window a wider window changes the
// attempts a player needs by a hair, so the search for the later-presses-
// free window stops there.
constexpr long long FREE_WINDOW_REACH = 30;
// A search for a way on from a moved press gives up (the press does not
// count as inside the window) when after this many frames its runs neither
// play on as the found run nor complete the level.
constexpr long long FREE_SEARCH_FRAMES = 300;

// The windows of the presses of `events`, a run of the level that completes
// it (solve_level's). Uses `threads` threads, at least one.
std::vector<PressWindow> press_windows(const LevelData& level, const std::vector<ScriptedEvent>& events,
                                       unsigned threads = 2);

// What windows found for one run, to find them again after an edit: a
// press's window stays what it was when every replay that measured it
// played, on the same inputs, frames that play the same in the edited level.
struct WindowMemory {
    std::vector<ScriptedEvent> events;
    std::vector<PressWindow> windows;
    std::vector<long long> reach;  // one past the last frame each press's replays played
};
// The same, taking from `memory` what still holds when the frames before
// `same_before_frame` play the same in `level` as in the level it was kept
// for, and keeping this run's windows there.
std::vector<PressWindow> press_windows(const LevelData& level, const std::vector<ScriptedEvent>& events,
                                       unsigned threads, WindowMemory* memory, long long same_before_frame);

// How many attempts a player needs to press every press inside its window
// (the later-presses-free one), aiming each at its window's middle with a
// timing error spread normally by `spread` frames (the standard deviation):
// the inverse of the chance of every press landing inside. At least 1.
constexpr long long DEFAULT_TIMING_SPREAD = 2;  // frames, about 33 ms
double attempts_estimate(const std::vector<PressWindow>& windows, double spread);
