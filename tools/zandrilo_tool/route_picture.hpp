#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "playtest/solver/solver.hpp"
#include "storage/level/level_ref.hpp"
#include "storage/folders/paths.hpp"

// What `solve --picture` draws: the whole level to scale with the
// play-test's own object pictures, in strips stacked top to bottom, and on
// it the path of the run, its presses coloured by their timing windows and
// where the searched runs died.
struct RouteDrawing {
    struct Point {
        double x;
        double y;
    };
    struct Press {
        Point at;
        std::optional<long long> window;  // frames, when known
    };
    std::vector<Point> path;  // the centre of the player's box, frame by frame
    std::vector<Press> presses;
    std::vector<DeathSpot> deaths;
    std::optional<int> furthest_column;  // when no run gets through
};

// Columns of the level in one strip.
constexpr int ROUTE_STRIP_COLUMNS = 100;

// The path and presses of a run of the level, replayed from its events.
RouteDrawing route_of(const LevelData& level, const std::vector<ScriptedEvent>& events);

// Draws the picture and writes it as a PNG at file, whole or not at all;
// empty when it worked, else why not.
std::string write_route_picture(const LevelData& level, const RouteDrawing& route, const Paths& paths,
                                const std::filesystem::path& file);
