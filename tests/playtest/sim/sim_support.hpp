#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "playtest/sim/playtest_sim.hpp"

// A level document holding the given objects, as the editor writes them.
struct Obj {
    std::string id;
    int gx;
    int gy;
};

inline LevelData level_of(std::initializer_list<Obj> objects) {
    LevelData level = LevelData::from_json(
        {{"name", "Test"}, {"objects", nlohmann::ordered_json::array()}, {"settings", {{"speed", 1}}}});
    for (const Obj& o : objects) level.editable_objects().push_back(o.id, o.gx, o.gy);
    return level;
}

// Runs frames until the predicate holds, at most limit frames; returns the
// number of the frame (from 1) in which it first held, or 0.
template <class Pred>
int frames_until(PlaytestSim& sim, Pred pred, int limit = 2000) {
    for (int f = 1; f <= limit; ++f) {
        sim.update();
        if (pred(sim)) return f;
    }
    return 0;
}

inline void run_frames(PlaytestSim& sim, int n) {
    for (int i = 0; i < n; ++i) sim.update();
}

// A block far out in row 0: the level runs long enough for a test and the
// block is never met on the way.
inline Obj far_marker() { return {"block", 1000, -5}; }
