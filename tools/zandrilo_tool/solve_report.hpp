#pragma once

#include <string>

#include "playtest/solver/solver.hpp"

// What a search found, in one line: "completed at frame F with K presses",
// "no way through: every run ends by column C; deaths at spike (153, 9), ..."
// or "neither completes nor dies within N frames: ...".
std::string solve_outcome_text(const SolveResult& result);

// The found run as a script in `drive`'s event lines, with a comment line
// naming the level and the outcome first.
std::string solve_script_text(const SolveResult& result, const std::string& level_name);
