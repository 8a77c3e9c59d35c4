// What `solve` shows of a level beyond its one line: each press's timing
// window, the route picture and a play-through video.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "media/image.hpp"
#include "support/line_form.hpp"
#include "support/tool_run.hpp"
#include "video_file.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class SolveShows : public tool_run::ToolTest {
protected:
    // The whole numbers in a text, in order.
    static std::vector<long long> numbers_in(const std::string& text) {
        std::vector<long long> out;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t from = text.find_first_of("0123456789", at);
            if (from == std::string::npos) break;
            const std::size_t to = text.find_first_not_of("0123456789", from);
            out.push_back(std::stoll(text.substr(from, to == std::string::npos ? std::string::npos : to - from)));
            at = to;
        }
        return out;
    }

    // A level of spikes on the floor, every `gap` columns from column 10.
    std::string spikes(const std::string& name, int count, int gap) {
        Json objects = Json::array();
        for (int i = 0; i < count; ++i) objects.push_back({{"id", "spike"}, {"gx", 10 + i * gap}, {"gy", 9}});
        return write(name, Json{{"name", name}, {"objects", objects}}.dump());
    }
};

// Each press's line gives its window with every other input in place, then
// the one with the later presses free, which holds it; then the tightest
// press and the estimate of attempts.
TEST_F(SolveShows, WindowsGiveALineAPressAndNameTheTightest) {
    for (const char* sample : {"first_steps", "wave_tunnel", "gravity_garden"}) {
        SCOPED_TRACE(sample);
        const std::string level = (source_dir() / "levels" / (std::string(sample) + ".json")).string();
        const tool_run::Result r = run("solve", {level, "--windows"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::size_t presses = static_cast<std::size_t>(std::stoi(r.lines.at(0).substr(r.lines[0].find(" with ") + 6)));
        ASSERT_EQ(r.lines.size(), presses + 3) << r.out;
        for (std::size_t i = 1; i <= presses; ++i) {
            const std::string& line = r.lines[i];
            const std::size_t free_at = line.find("; later presses free: ");
            ASSERT_NE(free_at, std::string::npos) << line;
            const std::vector<long long> fixed = numbers_in(line.substr(0, free_at));
            const std::vector<long long> free = numbers_in(line.substr(free_at));
            ASSERT_GE(fixed.size(), 6u) << line;
            ASSERT_EQ(free.size(), 3u) << line;
            EXPECT_EQ(line.rfind("press " + std::to_string(i) + " at frame ", 0), 0u) << line;
            EXPECT_LE(fixed[3], fixed[1]);
            EXPECT_GE(fixed[4], fixed[1]);
            EXPECT_LE(free[0], fixed[3]) << line;
            EXPECT_GE(free[1], fixed[4]) << line;
            EXPECT_EQ(free[2], free[1] - free[0] + 1) << line;
        }
        EXPECT_EQ(r.lines[presses + 1].rfind("tightest: press ", 0), 0u) << r.lines[presses + 1];
        EXPECT_TRUE(line_form::match(r.lines[presses + 2], "estimate: {n.d} attempts (timing spread 2 frames)"))
            << r.lines[presses + 2];
    }
}

// The tighter a level's presses, the more attempts it takes: three spikes
// in a row leave a press 8 frames, four leave it 2. A wider timing spread
// takes more attempts too.
TEST_F(SolveShows, TheEstimateGrowsAsWindowsShrink) {
    const auto attempts = [&](int spikes, const std::vector<std::string>& more) {
        Json objects = Json::array();
        for (int i = 0; i < spikes; ++i) objects.push_back({{"id", "spike"}, {"gx", 15 + i}, {"gy", 9}});
        std::vector<std::string> args = {write("row.json", Json{{"name", "Row"}, {"objects", objects}}.dump()),
                                         "--windows"};
        args.insert(args.end(), more.begin(), more.end());
        const tool_run::Result r = run("solve", args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string last = r.lines.empty() ? "" : r.lines.back();
        EXPECT_EQ(last.rfind("estimate: ", 0), 0u) << r.out;
        return last.size() > 10 ? std::stod(last.substr(10)) : 0.0;
    };
    const double wide = attempts(3, {});
    const double tight = attempts(4, {});
    EXPECT_GE(wide, 1.0);
    EXPECT_GT(tight, wide);
    EXPECT_GT(attempts(3, {"--spread", "4"}), wide);
}

TEST_F(SolveShows, ThePictureStacksStripsAndShowsTheRoute) {
    struct Case {
        const char* what;
        int spikes;
        int strips;
    } cases[] = {{"a short level", 3, 1}, {"a long level", 40, 3}};
    int previous_height = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = path(std::string(c.what) + ".png");
        const tool_run::Result r = run("solve", {spikes("level.json", c.spikes, 6), "--picture", png});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto picture = load_image(png);
        ASSERT_TRUE(picture);
        // 100 columns of 30 pixels and the margins, however long the level.
        EXPECT_EQ(picture->width() == 3040, c.strips > 1) << picture->width();
        EXPECT_GT(picture->height(), previous_height);
        previous_height = picture->height();
        // The route's colour where the run starts: x 120 + 27 at half scale,
        // on the floor's row.
        int route_pixels = 0;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x)
                if (picture->get_at(x, y).r == 90 && picture->get_at(x, y).g == 220 && picture->get_at(x, y).b == 255)
                    ++route_pixels;
        EXPECT_GT(route_pixels, 100 * c.strips);
    }
}

TEST_F(SolveShows, TheVideoHasEveryFrameAt60PerSecondAndStartsAsThePlaytestDraws) {
    const std::string level = spikes("one.json", 1, 1);
    const std::string video = path("run.mp4");
    const tool_run::Result r = run("solve", {level, "--video", video});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string completed = r.lines.at(0);
    const long long frame = std::atoll(completed.substr(completed.find("frame ") + 6).c_str());
    Surface first;
    const VideoFacts facts = read_video_facts(video, {{1, &first}});
    EXPECT_EQ(facts.width, 1280);
    EXPECT_EQ(facts.height, 720);
    EXPECT_DOUBLE_EQ(facts.frame_rate, 60.0);
    EXPECT_EQ(facts.codec, "h264");
    // Every frame of the run and of the completion animation.
    EXPECT_EQ(facts.frames, frame + 90 - 1);

    // The first frame against the play-test's own picture of it.
    ASSERT_EQ(run("sim", {level, "--frames", "1", "--shot", "1:" + path("one.png")}).status, 0);
    const auto shot = load_image(path("one.png"));
    ASSERT_TRUE(shot);
    ASSERT_EQ(first.width(), 1280);
    long long difference = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4) {
            const Color a = first.get_at(x, y), b = shot->get_at(x, y);
            difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    EXPECT_LT(static_cast<double>(difference) / (320 * 180 * 3), 6.0) << "mean difference per channel";

    // Each channel's mean over the whole picture: coding errors cancel out
    // in it, a conversion of the wrong range or matrix shifts it by more.
    long long shift[3] = {0, 0, 0};
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Color a = first.get_at(x, y), b = shot->get_at(x, y);
            shift[0] += a.r - b.r;
            shift[1] += a.g - b.g;
            shift[2] += a.b - b.b;
        }
    for (long long channel : shift) EXPECT_LT(std::abs(static_cast<double>(channel) / (1280 * 720)), 2.5);
}

// The frames are drawn on one thread while others encode: each frame of the
// video is still the play-test's own frame of that number, nearer to it than
// to the frames beside it.
TEST_F(SolveShows, EveryFrameOfTheVideoIsThePlaytestsFrameOfThatNumber) {
    const std::string level = spikes("three.json", 3, 8);
    const std::string video = path("run.mp4");
    ASSERT_EQ(run("solve", {level, "--video", video}).status, 0);
    const std::vector<long long> checked = {2, 40, 120, 200};
    std::map<long long, Surface> decoded;
    std::map<long long, Surface*> wanted;
    for (long long f : checked) wanted[f] = &decoded[f];
    ASSERT_GT(read_video_facts(video, wanted).frames, checked.back() + 1);

    // The play-test's own pictures of those frames and the frames beside them,
    // from the run the video shows.
    const std::string script = path("run.txt");
    ASSERT_EQ(run("solve", {level, "--out", script}).status, 0);
    std::vector<std::string> sim_args = {level, "--input", script, "--frames", std::to_string(checked.back() + 1)};
    for (long long f : checked)
        for (long long g : {f - 1, f, f + 1}) {
            sim_args.push_back("--shot");
            sim_args.push_back(std::to_string(g) + ":" + path("shot" + std::to_string(g) + ".png"));
        }
    ASSERT_EQ(run("sim", sim_args).status, 0);
    const auto mean_difference = [&](const Surface& a, long long shot_frame) {
        const auto shot = load_image(path("shot" + std::to_string(shot_frame) + ".png"));
        if (!shot) return 1e9;
        long long difference = 0;
        for (int y = 0; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) {
                const Color p = a.get_at(x, y), q = shot->get_at(x, y);
                difference += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return static_cast<double>(difference) / (640 * 360 * 3);
    };
    for (long long f : checked) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const double own = mean_difference(decoded[f], f);
        EXPECT_LT(own, 6.0);
        EXPECT_LT(own, mean_difference(decoded[f], f - 1));
        EXPECT_LT(own, mean_difference(decoded[f], f + 1));
    }
}

TEST_F(SolveShows, AVideoThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    const std::string level = spikes("one.json", 1, 1);
    write("a file", "not a folder");
    for (const std::string& out : {path("a file/run.mp4"), path("missing/run.mp4")}) {
        const tool_run::Result r = run("solve", {level, "--video", out});
        EXPECT_EQ(r.status, 2) << out;
        EXPECT_NE(r.err.find("run.mp4"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
