#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "media/rect.hpp"
#include "storage/level_file.hpp"

// A shape that keeps the id of the object it came from: a pad's strength and
// an orb's or portal's effect depend on it.
struct TaggedRect {
    Rect rect;
    std::string id;
};

// The collision shapes of one level, built once when the play-test starts.
// The floor and the ceiling are the last two entries of `solids`; the steps
// know them by their index, never by their coordinates, and the ceiling is
// moved in place so every walk over `solids` sees where it stands now.
struct PlayWorld {
    std::vector<Rect> solids;
    std::vector<Rect> hazards;
    std::vector<TaggedRect> pads;
    std::vector<TaggedRect> orbs;
    std::vector<TaggedRect> portals;
    int start_x = 0;
    int start_y = 0;
    int furthest_x = 0;
    int end_wall_x = 0;
    Rect end_wall_rect;

    std::size_t floor_index() const { return solids.size() - 2; }
    std::size_t ceil_index() const { return solids.size() - 1; }
    const Rect& floor_rect() const { return solids[floor_index()]; }
    const Rect& ceil_rect() const { return solids[ceil_index()]; }
    Rect& ceil_rect() { return solids[ceil_index()]; }
};

// Grid cells beyond this many columns or rows from the origin are ignored:
// their pixel coordinates would overflow the world's integer rectangles.
constexpr long long MAX_GRID_COORD = 1'000'000;

// The parts of a level object the play-test reads. An object whose "id" is
// not a string, or whose "gx" or "gy" is not a whole number within
// +-MAX_GRID_COORD, gives nullopt: it takes no part in play.
struct PlayObject {
    std::string id;
    int gx = 0;
    int gy = 0;
};
std::optional<PlayObject> read_play_object(const nlohmann::ordered_json& obj);

// The level's "objects" array, or nullptr when the document has none of the
// right type (a hand-edited file may hold anything there).
const nlohmann::ordered_json* level_objects(const LevelData& level);

// Builds the shapes, in object order, then the floor and the ceiling, the
// start position and the end wall seven cells beyond the furthest object.
PlayWorld build_play_world(const LevelData& level);
