#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

// Runs zandrilo-tool (its path in ZANDRILO_TOOL) with a command and arguments,
// in a temporary folder for the files a test writes.
namespace tool_run {

struct Result {
    int status = -1;
    std::string out;  // standard output as written
    std::vector<std::string> lines;  // the same, line by line
    std::string err;
};

inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs `prefix tool command args...`, its error output going to err_file.
inline Result run_tool(const std::string& prefix, const std::string& command, const std::vector<std::string>& args,
                       const std::filesystem::path& err_file) {
    const char* tool = std::getenv("ZANDRILO_TOOL");
    EXPECT_NE(tool, nullptr);
    std::string cmd = prefix + quoted(tool ? tool : "zandrilo-tool") + " " + command;
    for (const auto& a : args) cmd += " " + quoted(a);
    cmd += " 2>" + quoted(err_file.string());
    Result r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 8192> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    r.err = read_bytes(err_file);
    return r;
}

// The checkout the tests were built from.
inline std::filesystem::path source_dir() {
    const char* d = std::getenv("ZANDRILO_SOURCE_DIR");
    return d ? std::filesystem::path(d) : std::filesystem::path(".");
}

class ToolTest : public testing::Test {
protected:
    Result run(const std::string& command, const std::vector<std::string>& args) {
        return run_tool(env_prefix, command, args, dir / "stderr.txt");
    }

    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    static std::filesystem::path source_dir() { return tool_run::source_dir(); }

    TempDir dir;
    // Put before the command, e.g. "env -u DISPLAY ".
    std::string env_prefix;
};

// A folder the program treats as its own (`--base`), with its levels folder
// made, and the path of its first level, not yet written.
class BaseFolderTest : public ToolTest {
protected:
    BaseFolderTest() { std::filesystem::create_directories(dir / "base" / "levels"); }
    std::string base = path("base");
    std::string level = path("base/levels/level1.json");
};

}  // namespace tool_run
