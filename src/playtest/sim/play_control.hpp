#pragma once

#include <optional>

#include "media/event.hpp"

// What an input event asks of a play-test: the jump control (Space, Up or
// the left button) goes down or up, or the player leaves (Escape). Every
// other event means nothing to it.
enum class PlayControl { Press, Release, Leave };

std::optional<PlayControl> play_control(const Event& e);
