/*
 * Drives the play-test scene through a fake platform, checking input, music, user settings and the
 * hand-back to the editor. The fixture's start() puts a level into a shared document, builds the
 * play-test on it and makes it the app's scene. Tests then either pass an event straight to the
 * scene, which runs no simulation step, or call frame(), which goes through the app and steps it.
 * Results are read from the simulation state, from the platform's music log and from which scene
 * the app holds.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "playtest/playtest.hpp"
#include "support/app_fixture.hpp"
#include "support/file_helpers.hpp"

namespace {

// Stands in for the editor: the tests compare pointers to see whether the app has returned to this
// very object.
class EditorStub : public Scene {};

// The temporary stream closes at the end of its statement, so the text is on disk when this
// returns. An existing file is replaced.
void write_file(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The program on a temporary program folder with a fake platform, and a
// play-test on a document, returning to a stub editor.
class PlaytestScene : public testing::Test, protected AppFixture {
protected:
    // Replaces the fixture's document and the app's scene, so a test may call it repeatedly. Music
    // is started by the constructor, before the scene is installed, so a test that reads the log
    // must clear it before this call.
    std::shared_ptr<Playtest> start(LevelData level) {
        document = std::make_shared<LevelData>(std::move(level));
        auto pt = std::make_shared<Playtest>(app, OpenLevel::without_file(document), editor);
        app.scene = pt;
        return pt;
    }

    // With an empty music name the settings hold just the speed. The other two fields of the
    // change stay nullopt, so the music is the one setting it carries.
    LevelData level_with(std::vector<nlohmann::ordered_json> objects, std::string music = "") {
        LevelData level = LevelData::from_json(
            {{"name", "T"}, {"objects", nlohmann::ordered_json::array()}, {"settings", {{"speed", 1}}}});
        for (auto& o : objects) level.editable_objects().push_back(o);
        if (!music.empty()) apply_level_settings(level, LevelSettingsChange{std::nullopt, std::nullopt, music});
        return level;
    }

    static nlohmann::ordered_json obj(const char* id, int gx, int gy) { return {{"id", id}, {"gx", gx}, {"gy", gy}}; }

    // One frame as the app runs it: the events, then update.
    void frame(const std::vector<Event>& events = {}) {
        app.handle_events(events);
        app.update();
    }

    // The log of one successful start. The volume is the one used when the user's settings give
    // none.
    std::vector<std::string> play_log(const std::string& file) {
        return {"load " + (paths.music_dir() / file).string(), "volume 0.500000", "play"};
    }

    std::shared_ptr<Scene> editor = std::make_shared<EditorStub>();
    LevelDataRef document;
};

TEST_F(PlaytestScene, JumpControlsMapToOneSharedFlag) {
    // An otherwise empty level is completed at frame 24; a block in column 1000 moves its end far
    // out of the way.
    auto pt = start(level_with({obj("block", 1000, -5)}));
    struct Step {
        Event event;
        bool held;
        bool pressed;
    };
    // State carries over from row to row, so order matters. Space, Up and the left button share
    // one flag, and the latest event wins: releasing Up clears it though Space is still down. The
    // press stays set throughout because no update runs between rows.
    const std::vector<Step> steps = {
        {Event::key_down(keys::SPACE, " "), true, true},
        {Event::key_up(keys::UP), false, true},
        {Event::key_down(keys::UP), true, true},
        {Event::mouse_down(10, 10, 3), true, true},
        {Event::mouse_up(10, 10, 3), true, true},
        {Event::key_up(keys::RIGHT), true, true},
        {Event::mouse_up(10, 10, 1), false, true},  // releases while Space is "held"
        {Event::mouse_down(10, 10, 1), true, true},
        {Event::key_up(keys::SPACE), false, true},
        {Event::motion(5, 5, true), false, true},
        {Event::wheel(1), false, true},
    };
    for (const auto& s : steps) {
        pt->handle_event(s.event);
        EXPECT_EQ(pt->sim().jump_held, s.held);
        EXPECT_EQ(pt->sim().jump_pressed, s.pressed);
    }
    // The update consumes the press, so it lasts for one step at most.
    frame();
    EXPECT_FALSE(pt->sim().jump_pressed);
}

TEST_F(PlaytestScene, EveryKeyDownIsAPressThatCanUseAnOrb) {
    // Both orbs are within the cube's reach at the start. No frame runs here, so the orb acts
    // during the event itself, and a used orb is skipped by the next press.
    auto pt = start(level_with({obj("pinkorb", 2, 9), obj("yelloworb", 1, 9), obj("block", 1000, -5)}));
    pt->handle_event(Event::key_down(keys::SPACE));
    EXPECT_EQ(pt->sim().player.vy, ORB_VEL_PINK);
    // A key repeat arrives as another key-down.
    pt->handle_event(Event::key_down(keys::SPACE));
    EXPECT_EQ(pt->sim().player.vy, ORB_VEL_Y);
    EXPECT_EQ(pt->sim().player.orb_used.size(), 2u);
}

TEST_F(PlaytestScene, MusicStartsAtConstructionAndEveryRestart) {
    write_file(paths.music_dir() / "song.ogg", "not really music");
    auto pt = start(level_with({obj("block", 6, 9), obj("block", 1000, -5)}, "song.ogg"));
    EXPECT_EQ(platform.music_log, play_log("song.ogg"));
    // The cube moves 10.4 px a frame from x 120 and is 54 wide. After 17 frames its right edge is
    // at 296 + 54 = 350, after 18 at 307 + 54 = 361, past the block's left edge at 360.
    for (int f = 0; f < 18; ++f) frame();
    ASSERT_TRUE(pt->sim().player.dead);
    for (int f = 0; f < 59; ++f) frame();
    EXPECT_EQ(platform.music_log.size(), 3u);
    frame();  // the 60th frame after the death restarts
    EXPECT_FALSE(pt->sim().player.dead);
    // The two starts follow each other directly: a restart logs no "stop" in between.
    std::vector<std::string> twice = play_log("song.ogg");
    for (const auto& line : play_log("song.ogg")) twice.push_back(line);
    EXPECT_EQ(platform.music_log, twice);
}

TEST_F(PlaytestScene, MusicThatMayNotOrCannotPlayIsSilence) {
    // These files exist, so the names that point at them must be refused for their form and not
    // because nothing is found.
    write_file(paths.assets / "outside.ogg", "x");
    write_file(paths.music_dir() / "sub" / "inner.ogg", "x");
    write_file(paths.base / "level.ogg", "x");
    const std::vector<std::string> names = {
        "missing.ogg",
        "../outside.ogg",
        "sub/inner.ogg",
        "sub\\inner.ogg",
        (paths.music_dir() / "sub" / "inner.ogg").string(),
        "..",
        ".",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        platform.music_log.clear();
        start(level_with({}, name));
        EXPECT_TRUE(platform.music_log.empty());
    }
    // Only a regular file plays: opening a FIFO would block the program for
    // good, and a folder or a link to nothing is no music either.
    std::filesystem::create_directories(paths.music_dir() / "folder.ogg");
    // Must succeed, or pipe.ogg would merely be a missing file and the case would prove nothing.
    ASSERT_EQ(::mkfifo((paths.music_dir() / "pipe.ogg").c_str(), 0644), 0);
    std::filesystem::create_symlink("pipe.ogg", paths.music_dir() / "pipelink.ogg");
    std::filesystem::create_symlink("gone.ogg", paths.music_dir() / "dangling.ogg");
    for (const char* name : {"folder.ogg", "pipe.ogg", "pipelink.ogg", "dangling.ogg"}) {
        SCOPED_TRACE(name);
        platform.music_log.clear();
        // Death comes at frame 18 and the restart at 18 + 60 = 78, so the 80 frames below include
        // it.
        auto pt = start(level_with({obj("block", 6, 9), obj("block", 1000, -5)}, name));
        // Nor at a restart after a death.
        for (int f = 0; f < 80; ++f) frame();
        EXPECT_EQ(app.scene, pt);
        pt->handle_event(Event::key_down(keys::ESCAPE));
        EXPECT_EQ(app.scene, editor);
        // Leaving logs "stop" even when nothing was played. As the sole entry, it also shows that
        // neither the start nor the restart loaded anything.
        EXPECT_EQ(platform.music_log, std::vector<std::string>{"stop"});
    }
    // A link to a regular file in the folder plays it.
    std::filesystem::create_symlink("../outside.ogg", paths.music_dir() / "linked.ogg");
    platform.music_log.clear();
    // The same target was refused as "../outside.ogg", yet plays through a plain name in the
    // folder. The log shows the link's own path, not its target.
    start(level_with({}, "linked.ogg"));
    EXPECT_EQ(platform.music_log, play_log("linked.ogg"));

    // Settings of the wrong type and no settings at all.
    for (const char* doc : {R"({"settings": {"music": 5}})", R"({"settings": "song.ogg"})", R"({"objects": 3})"}) {
        platform.music_log.clear();
        start(LevelData::from_json(nlohmann::ordered_json::parse(doc)));
        EXPECT_TRUE(platform.music_log.empty()) << doc;
    }
}

TEST_F(PlaytestScene, UserSettingsGiveTrailAndVolume) {
    write_file(paths.music_dir() / "song.ogg", "x");
    struct Case {
        const char* settings;  // nullptr: no file
        bool trail;
        const char* volume;
    };
    // The trail follows the value's truthiness: 0 and an empty list turn it off, while the
    // non-empty text "no" leaves it on. The volume is clamped to 0 through 1, so 3 gives 1 and -1
    // gives 0, and a non-number gives 0.5. The unparsable row must stay last, because the check
    // after the loop expects its text in the file.
    const Case cases[] = {
        {nullptr, true, "volume 0.500000"},
        {R"({"wave_trail": false, "music_volume": 0.2})", false, "volume 0.200000"},
        {R"({"music_volume": 1})", true, "volume 1.000000"},
        {R"({"wave_trail": 0, "music_volume": 3})", false, "volume 1.000000"},
        {R"({"wave_trail": "no", "music_volume": -1})", true, "volume 0.000000"},
        {R"({"wave_trail": [], "music_volume": "loud"})", false, "volume 0.500000"},
        {R"([1, 2])", true, "volume 0.500000"},
        {R"(not json)", true, "volume 0.500000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no file");
        std::filesystem::remove(paths.settings_file());
        if (c.settings) write_file(paths.settings_file(), c.settings);
        platform.music_log.clear();
        auto pt = start(level_with({}, "song.ogg"));
        EXPECT_EQ(pt->wave_trail_enabled(), c.trail);
        // Guards the index below: a silent start would leave no second entry.
        ASSERT_EQ(platform.music_log.size(), 3u);
        EXPECT_EQ(platform.music_log[1], c.volume);
    }
    // The play-test never writes the settings file, not even a broken one.
    EXPECT_EQ(read_bytes(paths.settings_file()), "not json");
}

TEST_F(PlaytestScene, EscapeHandsBackInEveryState) {
    struct Case {
        const char* name;
        int frames;
    };
    // An empty level: running at 5, completed from 24; a block in column 6
    // kills at 18.
    const Case cases[] = {{"running", 5}, {"dead", 20}, {"completed", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = std::string(c.name) == "dead" ? level_with({obj("block", 6, 9), obj("block", 1000, -5)})
                                                    : level_with({});
        auto pt = start(level);
        for (int f = 0; f < c.frames; ++f) frame();
        platform.music_log.clear();
        pt->handle_event(Event::key_down(keys::ESCAPE));
        EXPECT_EQ(app.scene, editor);
        EXPECT_EQ(platform.music_log, std::vector<std::string>{"stop"});
    }
}

TEST_F(PlaytestScene, CompletionHandsBackAfterNinetyFrames) {
    LevelData level = level_with({});
    level.set_member("unknown", {1, 2.5, "x"});
    auto pt = start(level);
    // Taken after the start, so the comparison at the end covers the whole run, including the
    // member the level format does not know.
    const nlohmann::ordered_json before = document->to_json();
    // Frame 113 is the last one still in the play-test; the next is the 90th after completion.
    for (int f = 0; f < 24 + 89; ++f) frame();
    EXPECT_EQ(app.scene, pt);
    EXPECT_TRUE(platform.music_log.empty());
    frame();
    EXPECT_EQ(app.scene, editor);
    EXPECT_EQ(platform.music_log, std::vector<std::string>{"stop"});
    // Only read, never written.
    EXPECT_EQ(document->to_json(), before);
    EXPECT_FALSE(std::filesystem::exists(paths.levels_dir / "level1.json"));
}

TEST_F(PlaytestScene, HostileDocumentsPlay) {
    // What cannot be placed takes no part, and a document that is no level
    // plays as an empty one: each runs as its plain counterpart does, to the
    // end wall without a death, and hands back to the editor untouched.
    struct Case {
        const char* document;
        const char* plain;
    };
    // The yellow orb stands in both documents of its row, so the jump press on the first frame
    // meets the same orb in each run.
    const Case cases[] = {
        {R"({"objects": [{"id": "block", "gx": 1e300, "gy": 9}, {"id": ["x"]}, 7, null, {"id": "spike", "gx": 4, "gy": 9.5}]})",
         R"({"objects": []})"},
        {R"({"objects": [{"id": "block", "gx": -1000000, "gy": 1000000}, {"id": "yelloworb", "gx": 2, "gy": 9}]})",
         R"({"objects": [{"id": "yelloworb", "gx": 2, "gy": 9}]})"},
        {R"([])", R"({"objects": []})"},
        {R"("level")", R"({"objects": []})"},
    };
    // The frames until the play-test hands back, at most 200.
    auto play = [&](const char* text) {
        // start() takes its own copy, so this one stays as parsed and can be compared with the
        // document after the run.
        const LevelData level = LevelData::from_json(nlohmann::ordered_json::parse(text));
        auto pt = start(level);
        frame({Event::key_down(keys::SPACE)});
        // Starts at 1 to count the frame that carried the key press.
        int frames = 1;
        for (; frames < 200 && app.scene == pt; ++frames) frame();
        // Also catches a run that hits the limit of 200, which could otherwise pass as two equal
        // counts.
        EXPECT_EQ(app.scene, editor);
        EXPECT_TRUE(pt->sim().player.completed);
        EXPECT_FALSE(pt->sim().player.dead);
        EXPECT_EQ(document->to_json(), level.to_json());
        return frames;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // The compiler may run the two calls in either order. That is harmless, as each installs
        // its own document and scene and checks them before returning.
        EXPECT_EQ(play(c.document), play(c.plain));
    }
}

}  // namespace
