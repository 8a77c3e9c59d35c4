#pragma once

#include <chrono>
#include <string>

#include "monkey_storm.hpp"
#include "storage/folders/program_folders.hpp"

// Shortens the steps of a failed storm: drops frames' steps while the same
// failure still shows, from a fresh folder of the same kind each time, until
// `give_up`.
void shrink_storm(StormSteps& played, const StormFailure& failure, const std::string& kind,
                  const ProgramFolders& shipped, std::chrono::steady_clock::time_point give_up);
