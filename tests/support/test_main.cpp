#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

int main(int argc, char** argv) {
    // Headless: no display and no sound card are needed.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZANDRILO_SOURCE_DIR", ZANDRILO_SOURCE_DIR_PATH, 0);
    setenv("ZANDRILO_TOOL", ZANDRILO_TOOL_PATH, 0);
    // The user's folders of this test program and of every program it starts
    // are its own: running the tests writes no level, setting or history of
    // the developer's.
    const TempDir user;
    for (const char* name : {"home", "data", "state"}) std::filesystem::create_directories(user / name);
    setenv("HOME", (user / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (user / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (user / "state").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
