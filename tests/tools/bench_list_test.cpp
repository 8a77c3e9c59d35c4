// zandrilo-tool bench-list: its report and its errors. Speed itself is what
// the command measures; no test here asserts a time.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "support/tool_run.hpp"

namespace {

class BenchListTool : public tool_run::ToolTest {};

TEST_F(BenchListTool, CountsTheListedLevelsAndEndsWithOneLineOfFigures) {
    std::filesystem::create_directories(dir / "levels" / "sub.json");
    write("levels/a.json", "{}");
    write("levels/b.json", "not json");
    write("levels/c.txt", "{}");
    auto r = run("bench-list", {path("levels"), "--frames", "30"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    static const std::regex form(
        R"(levels=3 scan_ms=\d+\.\d open_ms=\d+\.\d open_cpu_ms=\d+\.\d median_us=(\d+) p99_us=(\d+) slowest_us=(\d+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.lines.back(), m, form)) << r.lines.back();
    EXPECT_LE(std::stol(m[1]), std::stol(m[2]));
    EXPECT_LE(std::stol(m[2]), std::stol(m[3]));
    EXPECT_NE(r.lines[2].find("30 frames"), std::string::npos) << r.lines[2];
}

TEST_F(BenchListTool, AMissingFolderOrABadOptionIsAnErrorWithStatusTwo) {
    for (const auto& args : {std::vector<std::string>{path("nowhere")}, std::vector<std::string>{},
                             std::vector<std::string>{path("."), "--frames", "0"}}) {
        auto r = run("bench-list", args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("bench-list"), std::string::npos) << r.err;
    }
}

}  // namespace
