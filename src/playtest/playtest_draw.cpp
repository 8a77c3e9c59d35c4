#include "playtest/playtest.hpp"

void Playtest::draw(Surface&) {}
