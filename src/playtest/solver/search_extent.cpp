// How far a search goes unless told (solver.hpp): the level's extent, drawn
// from its objects rather than from the range of their coordinates.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "content/world.hpp"
#include "playtest/sim/play_world.hpp"
#include "playtest/sim/real_math.hpp"
#include "playtest/solver/solver.hpp"
#include "storage/level/level_document.hpp"

int search_extent(const LevelData& level, const PlayWorld& world) {
    // Every object counts, as for the end wall, whatever its id; only those
    // between the start and the end wall lie on the way.
    const int start_column = floor_div(world.start_x, CELL);
    const int end_column = floor_div(world.end_wall_rect.right() - 1, CELL);
    std::vector<int> columns{start_column, end_column};
    const ObjectList* objects = level.objects();
    const std::size_t count = objects ? objects->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto o = read_play_object(*objects, i);
        if (o && o->gx > start_column && o->gx < end_column) columns.push_back(o->gx);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    long long extent = 0;
    for (std::size_t i = 1; i < columns.size(); ++i)
        extent += std::min<long long>(static_cast<long long>(columns[i]) - columns[i - 1], MAX_COUNTED_GAP);
    return static_cast<int>(std::min<long long>(extent, INT32_MAX / 4));
}
