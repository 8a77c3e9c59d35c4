#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz_check.hpp"

// The temporary folder a target's inputs are written into, made at the first
// call under the given name and removed when the process ends. Each call
// empties it first: every input meets a folder with nothing of the inputs
// before it.
inline const std::filesystem::path& empty_fuzz_folder(const char* name) {
    namespace fs = std::filesystem;
    static const fs::path dir = [name] {
        std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "no temporary folder for the inputs");
        return fs::canonical(pattern);
    }();
    // Registered once the folder's path exists, so that it runs before the
    // path is destroyed at exit.
    static const bool removed_at_exit = [] {
        return std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }) == 0;
    }();
    (void)removed_at_exit;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    return dir;
}
