#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "media/rect.hpp"
#include "storage/level_document.hpp"
#include "storage/level_file.hpp"

// A shape that keeps the id of the object it came from: a pad's strength and
// an orb's or portal's effect depend on it.
struct TaggedRect {
    Rect rect;
    std::string id;
};

// The collision shapes of one level, built once when the play-test starts and
// never changed after: runs of the same level can share them. The floor and
// the ceiling are the last two entries of `solids`; the steps know them by
// their index, never by their coordinates. The ceiling moves while a run
// plays, so each run keeps where it stands now and puts it in place of this
// entry, which holds the ceiling as built.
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
    const Rect& ceil_as_built() const { return solids[ceil_index()]; }
};

// The parts of a level object the play-test reads. An object that
// read_level_object refuses, or whose "id" is not text, gives nullopt: it
// takes no part in play, not even for the end wall.
struct PlayObject {
    std::string id;
    int gx = 0;
    int gy = 0;
};
std::optional<PlayObject> read_play_object(const nlohmann::ordered_json& obj);

// Builds the shapes, in object order, then the floor and the ceiling, the
// start position and the end wall seven cells beyond the furthest object.
PlayWorld build_play_world(const LevelData& level);
