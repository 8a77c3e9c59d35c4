// The analysis over the editor's grid as a user drives it: R shows it and R
// again gives back the picture as it was, and a session with it shown, edits
// and zooms included, draws the same pictures on every run.
#include <string>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/level_cells.hpp"
#include "support/tool_run.hpp"

namespace {

class AnalysisDrive : public tool_run::BaseFolderTest {
protected:
    AnalysisDrive() {
        std::ofstream(level) << level_cells::level_text({{"spike", 8, 9}, {"block", 14, 9}, {"spike", 22, 9}});
    }
    tool_run::Result drive(const std::string& script, const std::vector<std::string>& shots, int frames) {
        std::vector<std::string> args{write("s.txt", script), "--base", base, "--open", level, "--frames",
                                      std::to_string(frames)};
        for (const std::string& s : shots) args.insert(args.end(), {"--shot", s});
        return run("drive", args);
    }
};

TEST_F(AnalysisDrive, RChangesTheGridAndRAgainGivesBackThePictureExactly) {
    const auto r = drive("1 move 700 300\n3 key r\n5 key r\n",
                         {"2:" + path("before.png"), "4:" + path("shown.png"), "6:" + path("hidden.png")}, 6);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(read_bytes(path("before.png")) == read_bytes(path("shown.png")));
    EXPECT_TRUE(read_bytes(path("before.png")) == read_bytes(path("hidden.png")));
}

TEST_F(AnalysisDrive, ASessionWithTheAnalysisShownDrawsTheSameOnEveryRun) {
    // Shown, a spike placed in the run's way, zoomed out twice, the spike
    // erased again.
    const std::string script =
        "1 key r\n2 move 730 520\n3 down left\n4 up left\n6 move 700 300\n7 hold ctrl\n8 wheel -1\n"
        "9 wheel -1\n10 release ctrl\n11 key Home\n12 move 250 510\n13 down right\n14 up right\n";
    const auto shots = [&](const std::string& run) {
        std::vector<std::string> out;
        for (int f : {1, 5, 9, 11, 15}) out.push_back(std::to_string(f) + ":" + path(run + std::to_string(f) + ".png"));
        return out;
    };
    std::filesystem::remove(path("base/settings.json"));
    const auto a = drive(script, shots("a"), 15);
    ASSERT_EQ(a.status, 0) << a.err;
    std::ofstream(level) << level_cells::level_text({{"spike", 8, 9}, {"block", 14, 9}, {"spike", 22, 9}});
    std::filesystem::remove(path("base/settings.json"));
    const auto b = drive(script, shots("b"), 15);
    ASSERT_EQ(b.status, 0) << b.err;
    for (int f : {1, 5, 9, 11, 15})
        EXPECT_TRUE(read_bytes(path("a" + std::to_string(f) + ".png")) == read_bytes(path("b" + std::to_string(f) + ".png")))
            << "frame " << f;
    // The edit shows: the picture after the placing differs from the one before.
    EXPECT_FALSE(read_bytes(path("a1.png")) == read_bytes(path("a5.png")));
}

TEST_F(AnalysisDrive, TPlaysFromTheViewAndEscapeComesBackToTheSameView) {
    // Scrolled and zoomed out; T, then Escape once the play-test has drawn.
    // Frame 140: the play-test's save message has faded.
    const std::string view = "1 key r\n2 move 700 300\n3 wheel 3\n4 hold ctrl\n5 wheel -1\n6 release ctrl\n";
    const auto tested = drive(view + "8 key t\n10 key Escape\n",
                              {"7:" + path("view.png"), "9:" + path("play.png"), "140:" + path("back.png")}, 140);
    ASSERT_EQ(tested.status, 0) << tested.err;
    std::filesystem::remove(path("base/settings.json"));
    const auto stayed = drive(view, {"140:" + path("stayed.png")}, 140);
    ASSERT_EQ(stayed.status, 0) << stayed.err;
    EXPECT_FALSE(read_bytes(path("view.png")) == read_bytes(path("play.png")));
    EXPECT_TRUE(read_bytes(path("back.png")) == read_bytes(path("stayed.png")));
    EXPECT_TRUE(read_bytes(path("view.png")) == read_bytes(path("stayed.png")));
}

}  // namespace
