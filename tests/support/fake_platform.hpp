#pragma once

#include "media/scripted_platform.hpp"

// Tests set the pointer, buttons and modifiers and read the music log.
using FakePlatform = ScriptedPlatform;
