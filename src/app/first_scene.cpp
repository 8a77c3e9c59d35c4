#include "app/first_scene.hpp"

#include "app/stand_in.hpp"

std::shared_ptr<Scene> make_first_scene(App& app) { return std::make_shared<StandInScene>(app); }
