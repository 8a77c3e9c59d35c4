#pragma once

#include <filesystem>
#include <string>

#include "playtest/solver/route.hpp"
#include "storage/folders/paths.hpp"
#include "storage/level/level_ref.hpp"

// Columns of the level in one strip.
constexpr int ROUTE_STRIP_COLUMNS = 100;

// What `solve --picture` draws: the whole level to scale with the
// play-test's own object pictures, in strips stacked top to bottom, and on
// it the route of the run, its presses coloured by their timing windows
// (window_bands.hpp) and where the searched runs died. Writes it as a PNG
// at file, whole or not at all; empty when it worked, else why not.
std::string write_route_picture(const LevelData& level, const Route& route, const Paths& paths,
                                const std::filesystem::path& file);
