#include "editor/open_level.hpp"

// The editor is not there yet: nothing opens.
std::shared_ptr<Scene> open_level_in_editor(App&, const std::filesystem::path&) { return nullptr; }
