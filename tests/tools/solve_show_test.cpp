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
    // A level of spikes on the floor, every `gap` columns from column 10.
    std::string spikes(const std::string& name, int count, int gap) {
        Json objects = Json::array();
        for (int i = 0; i < count; ++i) objects.push_back({{"id", "spike"}, {"gx", 10 + i * gap}, {"gy", 9}});
        return write(name, Json{{"name", name}, {"objects", objects}}.dump());
    }
};

TEST_F(SolveShows, WindowsGiveALineAPressAndNameTheTightest) {
    const std::string level = (source_dir() / "levels" / "first_steps.json").string();
    const tool_run::Result r = run("solve", {level, "--windows"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The outcome, five presses, the tightest.
    ASSERT_EQ(r.lines.size(), 7u) << r.out;
    const auto either = [](const std::string& line, std::string form) {
        // "1 frame", "2 frames"
        if (line_form::match(line, form)) return true;
        form.insert(form.rfind("frame") + 5, "s");
        return static_cast<bool>(line_form::match(line, form));
    };
    for (int i = 1; i <= 5; ++i) {
        const std::string& line = r.lines[static_cast<std::size_t>(i)];
        EXPECT_TRUE(either(line, "press " + std::to_string(i) + " at frame {n} (column {n}): window {n}-{n} ({n} frame)"))
            << line;
    }
    EXPECT_TRUE(either(r.lines[6], "tightest: press {n} at frame {n} (column {n}), {n} frame")) << r.lines[6];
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
