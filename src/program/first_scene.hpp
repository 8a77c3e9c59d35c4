#pragma once

#include <memory>

#include "app/app.hpp"
#include "app/navigation.hpp"

// The screen the program starts on; the program, its headless runs and the
// tests all start from here.
std::shared_ptr<Scene> make_first_scene(App& app);

// The real screens behind App::screens, for every App that runs the program.
const Navigation& program_screens();
