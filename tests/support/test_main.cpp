#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Headless: no display and no sound card are needed.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZANDRILO_SOURCE_DIR", ZANDRILO_SOURCE_DIR_PATH, 0);
    setenv("ZANDRILO_TOOL", ZANDRILO_TOOL_PATH, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
