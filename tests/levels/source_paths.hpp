#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Where the checkout and the built tool are. CTest hands both over in
// ZANDRILO_SOURCE_DIR and ZANDRILO_TOOL; when a variable is missing (the test
// program started by hand) they are found from the test program itself, which
// lies in tests/ of the build folder beside zandrilo-tool and the build's link
// to the checkout's assets/.
namespace source_paths {

inline std::filesystem::path build_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path().parent_path() : exe.parent_path().parent_path();
}

inline std::filesystem::path source_dir() {
    if (const char* dir = std::getenv("ZANDRILO_SOURCE_DIR")) return dir;
    std::error_code ec;
    auto assets = std::filesystem::canonical(build_dir() / "assets", ec);
    return ec ? std::filesystem::path(".") : assets.parent_path();
}

inline std::string tool() {
    if (const char* t = std::getenv("ZANDRILO_TOOL")) return t;
    return (build_dir() / "zandrilo-tool").string();
}

}  // namespace source_paths
