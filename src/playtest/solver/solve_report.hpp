#pragma once

#include <string>
#include <vector>

#include "playtest/solver/solver.hpp"
#include "playtest/solver/timing_windows.hpp"

// What a search found, in one line: "completed at frame F with K presses",
// "no way through: every run ends by column C; deaths at spike (153, 9), ..."
// or "neither completes nor dies within N frames: ...".
std::string solve_outcome_text(const SolveResult& result);

// One line a press, "press 3 at frame 212 (column 48): window 210-213 (4
// frames)", with what cuts it short, then, after "; later presses free: ",
// the window with the later presses free, "207-219 (13 frames)"; then the
// tightest press.
std::vector<std::string> press_window_lines(const std::vector<PressWindow>& windows);

// "estimate: 12 attempts (timing spread 2 frames)" (attempts_estimate).
std::string attempts_line(const std::vector<PressWindow>& windows, long long spread);

// The found run as a script in `drive`'s event lines, with a comment line
// naming the level and the outcome first.
std::string solve_script_text(const SolveResult& result, const std::string& level_name);
