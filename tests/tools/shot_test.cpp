// zandrilo-tool sim --shot: the pictures are exactly what the program draws
// for the same frames; what the drawing holds is probed by the play-test's
// own drawing tests.
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/world.hpp"
#include "media/color.hpp"
#include "media/image.hpp"
#include "playtest/playtest.hpp"
#include "program/headless_program.hpp"
#include "storage/level/level_load_save.hpp"
#include "support/tool_run.hpp"
#include "support/pixels.hpp"

namespace {

using tool_run::Result;

// How many pixels differ in colour, alpha aside (a PNG keeps whatever alpha
// the drawing left); -1 when the sizes differ.
int differing_pixels(const Surface& a, const Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += rgb_at(a, x, y) != rgb_at(b, x, y);
    return n;
}

// The program in this process: the shipped assets, the default settings, a
// play-test on the level as the editor starts it.
struct InProcessPlaytest {
    explicit InProcessPlaytest(const std::string& level_text)
        : written(write(dir.path() / "level.json", level_text)),
          program(tool_run::source_dir(),
                  {.first_scene =
                       [this](App& app) {
                           return std::make_shared<Playtest>(
                                   app, OpenLevel::without_file(load_level(dir.path() / "level.json")), editor);
                       },
                   .settings_file = std::filesystem::path(),
                   .pictures = true}) {}
    static bool write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
        return true;
    }
    TempDir dir;
    std::shared_ptr<Scene> editor = std::make_shared<Scene>();
    bool written;
    HeadlessProgram program;
};

class ShotTool : public tool_run::ToolTest {
protected:
    ShotTool() {
        // Pictures need neither a display nor a video driver.
        env_prefix = "env -u DISPLAY -u SDL_VIDEODRIVER ";
    }

    Surface picture(const std::string& name) {
        auto s = load_image(path(name));
        EXPECT_TRUE(s.has_value()) << name;
        if (!s) return {};
        EXPECT_EQ(s->width(), WIDTH);
        EXPECT_EQ(s->height(), HEIGHT);
        return std::move(*s);
    }
};

// A level that kills the cube at frame 22 (a spike ahead) and shows a portal,
// pads, an orb and blocks on the way.
const char* BUSY = R"({"objects": [
  {"id": "yellowpad", "gx": 4, "gy": 9}, {"id": "block", "gx": 8, "gy": 9}, {"id": "yelloworb", "gx": 6, "gy": 6},
  {"id": "shipportal", "gx": 30, "gy": 9}, {"id": "spike", "gx": 5, "gy": 9}],
  "settings": {"bg_color": [10, 80, 40]}})";
const char* FAR_SHOT_LEVEL = R"({"objects": [{"id": "block", "gx": 2000, "gy": 2}]})";

TEST_F(ShotTool, AShotIsTheProgramsOwnDrawingOfThatFrame) {
    const std::string script = "3 key Space\n9 keyup Space\n";
    const std::vector<long long> frames = {1, 12, 30, 45};
    std::vector<std::string> args = {write("busy.json", BUSY), "--input", write("in.txt", script), "--frames", "45"};
    for (long long f : frames) {
        args.push_back("--shot");
        args.push_back(std::to_string(f) + ":" + path("f" + std::to_string(f) + ".png"));
    }
    Result r = run("sim", args);
    ASSERT_EQ(r.status, 0) << r.err;

    InProcessPlaytest in_process(BUSY);
    HeadlessProgram& program = in_process.program;
    std::map<long long, std::vector<Event>> events = {{3, {Event::key_down(keys::SPACE, " ")}},
                                                      {9, {Event::key_up(keys::SPACE)}}};
    for (long long f = 1; f <= 45; ++f) {
        program.app.handle_events(events[f]);
        program.app.update();
        if (std::find(frames.begin(), frames.end(), f) == frames.end()) continue;
        program.app.draw(program.screen);
        EXPECT_EQ(differing_pixels(picture("f" + std::to_string(f) + ".png"), program.screen), 0) << "frame " << f;
    }
}

TEST_F(ShotTool, AUsersSettingsFileBesideTheToolChangesNothingButSettingsDoes) {
    const std::string wave = write("wave.json", R"({"objects": [{"id": "waveportal", "gx": 3, "gy": 9}]})");
    const std::string no_trail = write("settings.json", R"({"wave_trail": false})");
    Result plain = run("sim", {wave, "--frames", "60", "--shot", "60:" + path("plain.png")});
    Result told = run("sim", {wave, "--frames", "60", "--settings", no_trail, "--shot", "60:" + path("told.png")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(told.status, 0) << told.err;
    // The trail is drawn by default and not when the given settings say so.
    EXPECT_GT(differing_pixels(picture("plain.png"), picture("told.png")), 0);
    EXPECT_EQ(plain.lines.back(), told.lines.back());
}

TEST_F(ShotTool, TheHandBackFrameIsTheClearedScreenAndLaterFramesGiveNoPicture) {
    // The empty level hands back in frame 114, the end of the run.
    Result r = run("sim", {write("empty.json", "{}"), "--summary", "--shot", "114:" + path("back.png"), "--shot",
                           "113:" + path("before.png"), "--shot", "200:" + path("never.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("frame 200"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("never.png")));
    Surface back = picture("back.png");
    int dark = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) dark += rgb_at(back, x, y) == DARK;
    EXPECT_EQ(dark, WIDTH * HEIGHT);
    Surface before = picture("before.png");
    EXPECT_NE(rgb_at(before, 20, 100), DARK);
}

TEST_F(ShotTool, MalformedShotsAreUsageErrorsAndUnwritableFilesAreRefusedBeforeTheRun) {
    const std::string level = write("far.json", FAR_SHOT_LEVEL);
    for (const char* bad : {"5", "0:a.png", "x:a.png", "3:", ":a.png", "-2:a.png"}) {
        Result r = run("sim", {level, "--shot", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.lines.empty()) << bad;
        EXPECT_NE(r.err.find("--shot"), std::string::npos) << bad;
    }
    Result missing = run("sim", {level, "--shot"});
    EXPECT_EQ(missing.status, 2);
    Result unwritable = run("sim", {level, "--frames", "3", "--shot", "2:" + path("no/such/folder/x.png")});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_TRUE(unwritable.lines.empty());
    EXPECT_NE(unwritable.err.find("x.png: cannot be written"), std::string::npos) << unwritable.err;
}

}  // namespace
