/*
 * Runs bench-save on a small level, checks the first and last lines of its report, and compares
 * the level's bytes afterwards with the text written before; a missing level or a count of zero
 * saves must give status 2.
 */
#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/line_form.hpp"
#include "support/tool_run.hpp"

namespace {

class BenchSave : public tool_run::ToolTest {};

TEST_F(BenchSave, OpensAndSavesACopyAndPrintsTheFigures) {
    const std::string text = R"({"name": "B", "objects": [{"id": "block", "gx": 3, "gy": 9}]})";
    const std::string level = write("l.json", text);
    auto r = run("bench-save", {level, "--saves", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.front().find("every save written"), std::string::npos) << r.lines.front();
    EXPECT_TRUE(line_form::match(
        r.lines.back(), "list_cpu_ms={n} open_cpu_ms={n} save_cpu_ms={n.d} close_cpu_ms={n} peak_rss_mb={n}"))
        << r.lines.back();
    // The saves went to a copy: the level itself is as it was.
    EXPECT_EQ(read_bytes(level), text);
}

TEST_F(BenchSave, RefusesAMissingLevelAndABadCount) {
    EXPECT_EQ(run("bench-save", {path("none.json")}).status, 2);
    const std::string level = write("l.json", "{}");
    // The level exists here, so the status can come only from the count.
    EXPECT_EQ(run("bench-save", {level, "--saves", "0"}).status, 2);
}

}  // namespace
