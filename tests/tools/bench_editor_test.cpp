/*
 * Runs bench-editor on a one-block level and checks its report, its index checks and that the
 * level file keeps its bytes; a missing level must give status 2.
 */
#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

class BenchEditor : public tool_run::ToolTest {};

TEST_F(BenchEditor, PrintsTheFiguresAndLeavesTheLevelAlone) {
    const std::string level = write("l.json", R"({"name": "B", "objects": [{"id": "block", "gx": 3, "gy": 9}]})");
    auto r = run("bench-editor", {level, "--frames", "40"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.front().find("1 object, 40 frames"), std::string::npos) << r.lines.front();
    EXPECT_EQ(r.lines.back().rfind("median_us=", 0), 0u) << r.lines.back();
    EXPECT_NE(r.lines.back().find(" p99_ratio="), std::string::npos);
    // The editor's index follows the undo and redo of a paste and of a deletion.
    int agreeing = 0;
    // The spaces around the token make it match as a whole field. One line is expected for the
    // paste and one for the deletion.
    for (const std::string& line : r.lines) agreeing += line.find(" index_agrees=yes ") != std::string::npos;
    EXPECT_EQ(agreeing, 2);
    EXPECT_EQ(read_bytes(level), R"({"name": "B", "objects": [{"id": "block", "gx": 3, "gy": 9}]})");
}

TEST_F(BenchEditor, RefusesAMissingLevel) { EXPECT_EQ(run("bench-editor", {path("none.json")}).status, 2); }

}  // namespace
