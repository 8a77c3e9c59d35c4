#pragma once

#include <random>
#include <string>
#include <vector>

#include "app/scene.hpp"
#include "script/event_script.hpp"

// The storm's random input: a frame's steps, weighted toward the controls of
// the screen the program is on and mixed with random motion, drags, wheel
// turns, keys, text and window closes. The same seed gives the same steps
// for the same screens.
class RandomInput {
public:
    explicit RandomInput(unsigned seed) : rng_(seed) {}

    // One frame's steps for a program on screen s.
    std::vector<ScriptStep> frame_steps(const Scene& s);

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    void add(std::vector<ScriptStep>& out, const std::string& words);
    void move_into(std::vector<ScriptStep>& out, const Scene& s);
    std::string some_text();
    void add_one(std::vector<ScriptStep>& out, const Scene& s, bool playtest);

    std::mt19937 rng_;
};
