// zandrilo-tool bench-list: its report and its errors. Speed itself is what
// the command measures; no test here asserts a time.
#include <string>

#include <gtest/gtest.h>

#include "support/line_form.hpp"
#include "support/tool_run.hpp"

namespace {

class BenchListTool : public tool_run::ToolTest {};

TEST_F(BenchListTool, CountsTheListedLevelsAndEndsWithOneLineOfFigures) {
    // Four entries go into the folder, among them a directory with a .json name and a file that
    // does not parse; the closing line must count three.
    std::filesystem::create_directories(dir / "levels" / "sub.json");
    write("levels/a.json", "{}");
    write("levels/b.json", "not json");
    write("levels/c.txt", "{}");
    auto r = run("bench-list", {path("levels"), "--frames", "30"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    const auto m = line_form::match(
        r.lines.back(),
        "levels=3 scan_ms={n.d} open_ms={n.d} open_cpu_ms={n.d} median_us={n} p99_us={n} slowest_us={n}");
    ASSERT_TRUE(m) << r.lines.back();
    // Captures come in the order of the form: 0 to 2 are the millisecond figures, 3 the median, 4
    // the 99th percentile and 5 the slowest, so these must not decrease.
    const auto& f = *m;
    EXPECT_LE(std::stol(f[3]), std::stol(f[4]));
    EXPECT_LE(std::stol(f[4]), std::stol(f[5]));
    EXPECT_NE(r.lines[2].find("30 frames"), std::string::npos) << r.lines[2];
}

TEST_F(BenchListTool, AMissingFolderOrABadOptionIsAnErrorWithStatusTwo) {
    // A missing folder, no folder at all, and a frame count of zero, which would leave nothing to
    // measure.
    for (const auto& args : {std::vector<std::string>{path("nowhere")}, std::vector<std::string>{},
                             std::vector<std::string>{path("."), "--frames", "0"}}) {
        auto r = run("bench-list", args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("bench-list"), std::string::npos) << r.err;
    }
}

}  // namespace
