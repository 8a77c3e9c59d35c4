// zandrilo-tool bench-play: its report and its errors. Speed itself is what
// the command measures; no test here asserts a time.
#include <gtest/gtest.h>

#include "support/line_form.hpp"
#include "support/tool_run.hpp"

namespace {

using tool_run::Result;

class BenchTool : public tool_run::ToolTest {};

const char* FAR_BENCH_LEVEL = R"({"objects": [{"id": "block", "gx": 2000, "gy": 2}]})";

// The last line: median_us=M p99_us=P blend_us=B ratio=R p99_ratio=Q.
struct Figures {
    long median, p99, blend;
    double ratio, p99_ratio;
};

std::optional<Figures> figures(const std::string& line) {
    const auto m = line_form::match(line, "median_us={n} p99_us={n} blend_us={n} ratio={n.dd} p99_ratio={n.dd}");
    if (!m) return std::nullopt;
    const auto& f = *m;
    return Figures{std::stol(f[0]), std::stol(f[1]), std::stol(f[2]), std::stod(f[3]), std::stod(f[4])};
}

TEST_F(BenchTool, EndsWithOneLineOfFiguresThatAgreeWithEachOther) {
    Result r = run("bench-play", {write("far.json", FAR_BENCH_LEVEL), "--frames", "40"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    auto f = figures(r.lines.back());
    ASSERT_TRUE(f) << r.lines.back();
    EXPECT_GT(f->blend, 0);
    EXPECT_LE(f->median, f->p99);
    EXPECT_NEAR(f->ratio, double(f->median) / f->blend, 0.01 + 1.0 / f->blend);
    EXPECT_NEAR(f->p99_ratio, double(f->p99) / f->blend, 0.01 + 1.0 / f->blend);
    EXPECT_TRUE(r.lines.front().ends_with(": 40 frames, 0 deaths")) << r.lines.front();
}

TEST_F(BenchTool, StopsWhenThePlayTestHandsBackAndFollowsTheScript) {
    // Escape in frame 7 hands back: seven frames are timed.
    Result r = run("bench-play", {write("far.json", FAR_BENCH_LEVEL), "--input", write("esc.txt", "3 key Space\n7 key Escape\n")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.front().find("7 frames, 0 deaths, then the play-test handed back"), std::string::npos)
        << r.lines.front();
    EXPECT_TRUE(figures(r.lines.back())) << r.lines.back();
}

// The benchmark levels keep their player alive for the frames the benchmark
// times, so that their figures are those of playing, not of the death flash.
// The play-test alone says so, without the cost of drawing.
TEST_F(BenchTool, TheBenchmarkLevelsPlayWithoutADeath) {
    const auto bench = source_dir() / "bench";
    struct Case {
        const char* level;
        const char* input;
    };
    for (const Case& c : {Case{"long_5000.json", nullptr}, Case{"wave_trail.json", "wave_trail.input"}}) {
        std::vector<std::string> args = {(bench / c.level).string(), "--summary", "--frames", "3600"};
        if (c.input) {
            args.push_back("--input");
            args.push_back((bench / c.input).string());
        }
        Result r = run("sim", args);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_NE(r.lines[0].find("; deaths 0;"), std::string::npos) << c.level << ": " << r.lines[0];
    }
}

TEST_F(BenchTool, UsageErrorsAndUnreadableFiles) {
    const std::string level = write("far.json", FAR_BENCH_LEVEL);
    const std::vector<std::vector<std::string>> bad = {
        {},
        {path("missing.json")},
        {level, "--input", path("missing.txt")},
        {level, "--input", write("bad.txt", "1 jump\n")},
        {level, "--frames"},
        {level, "--frames", "0"},
        {level, "--frames", "lots"},
        {level, "--shot", "1:x.png"},
        {level, level},
    };
    for (const auto& args : bad) {
        Result r = run("bench-play", args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_FALSE(r.err.empty());
    }
    Result help = run("bench-play", {"--help"});
    EXPECT_EQ(help.status, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_EQ(help.lines.front().rfind("usage: zandrilo-tool bench-play LEVEL", 0), 0u);
}

// bench-present: one line of figures for any window size, enlarging or
// shrinking; a size it cannot take is a usage error.
TEST_F(BenchTool, PresentEndsWithTheMedianFiguresForAnySize) {
    for (const char* size : {"2560x1440", "1000x700"}) {
        Result r = run("bench-present", {"--size", size, "--frames", "5"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines.front().rfind(std::string(size) + ": the picture shown at ", 0), 0u) << r.lines.front();
        const auto m = line_form::match(r.lines.back(), "median_us={n} blend_us={n} ratio={n.dd}");
        ASSERT_TRUE(m) << r.lines.back();
        EXPECT_GT(std::stol((*m)[1]), 0);
    }
    for (const char* bad : {"0x720", "1280", "1280x", "1280x720x3", "9000x100", "big"}) {
        Result r = run("bench-present", {"--size", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.lines.empty()) << bad;
        EXPECT_NE(r.err.find("--size needs WIDTHxHEIGHT"), std::string::npos) << r.err;
    }
}

}  // namespace
