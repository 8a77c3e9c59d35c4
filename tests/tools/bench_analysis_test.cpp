// zandrilo-tool bench-analysis: the analysis after edits, timed to the view
// and to the whole level, in one closing line.
#include <string>

#include <gtest/gtest.h>

#include "support/line_form.hpp"
#include "support/tool_run.hpp"

namespace {

class BenchAnalysis : public tool_run::ToolTest {};

TEST_F(BenchAnalysis, EndsWithTheViewAndFullFigures) {
    const std::string level = write("spikes.json", R"({"name": "S", "objects": [)"
                                                   R"({"id": "spike", "gx": 12, "gy": 9},)"
                                                   R"({"id": "spike", "gx": 30, "gy": 9}]})");
    const tool_run::Result r = run("bench-analysis", {level, "--edits", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Exactly three lines: the first analysis, one line left unchecked here, and the figures.
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    EXPECT_TRUE(line_form::match(r.lines[0], "first analysis: {n.d} ms")) << r.lines[0];
    // The whole closing line is matched as a form, with each {n.d} standing for a measured number,
    // so names and order are fixed while the times stay free.
    EXPECT_TRUE(line_form::match(r.lines[2], "edits=3 view_median_ms={n.d} view_p99_ms={n.d} full_median_ms={n.d} "
                                             "full_p99_ms={n.d}"))
        << r.lines[2];
    // Zero edits would leave nothing to take a median of, so the count is refused.
    EXPECT_EQ(run("bench-analysis", {level, "--edits", "0"}).status, 2);
}

}  // namespace
