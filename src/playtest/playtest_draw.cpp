/*
 * Hands the simulation and the trail setting to the view, which draws the frame.
 */
#include "playtest/playtest.hpp"

void Playtest::draw(Surface& screen) { view_.draw(screen, sim_, wave_trail_enabled_, app_.res.font); }
