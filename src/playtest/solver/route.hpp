#pragma once

#include <optional>
#include <vector>

#include "playtest/solver/solver.hpp"
#include "playtest/solver/timing_windows.hpp"
#include "storage/level/level_ref.hpp"

// A run of a level as a path to show: where the player went, where it
// pressed and how much room each press had, where the searched runs died
// and, when none got through, how far they got.
struct Route {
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

// The path and presses of a run of the level, replayed from its events.
Route route_of(const LevelData& level, const std::vector<ScriptedEvent>& events);

// Gives each press of the route the width of its window with the later
// presses free: the room a player has, which the pictures colour.
void set_press_windows(Route& route, const std::vector<PressWindow>& windows);
