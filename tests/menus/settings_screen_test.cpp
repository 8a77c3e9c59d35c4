/*
 * Drives the settings screen through batches of input steps and checks what comes out: the pixels
 * drawn, the bytes of settings.json, its links and copies, and the volumes sent to the music
 * player. A test that needs a stored file writes it before open(), which starts the program and
 * puts the screen in place. After that frame() feeds a batch of steps, and the checks read the
 * state that batch left behind. Rounds of a table may build on one another, as in the drag test,
 * or start over with open().
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/program_run.hpp"
#include "menus/main_menu.hpp"
#include "menus/settings_screen.hpp"

using namespace program_run;

namespace {

// Pressing here flips the trail although the point lies to the right of both knob places, 495 and
// 545, that expect_shown probes.
constexpr Point TOGGLE{600, 325};
// The slider's track begins at x 450 and is 380 pixels wide, so the volume is (x - 450) / 380 held
// between 0 and 1: x 640 gives 190 / 380 = 0.5.
constexpr int SLIDER_Y = 390;

// Counts the times a file is put in place by a rename, as every safe write does.
class ReplacementCounter {
public:
    // inotify names a file relative to the watched folder, so the bare file name is kept for the
    // comparison in take().
    explicit ReplacementCounter(const std::filesystem::path& file) : name_(file.filename().string()) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The folder is watched, not the file: a rename puts a new inode under the name, and a
        // watch on the old inode would miss it. IN_CLOSE_WRITE also counts a write made directly
        // into the file, so such a write cannot pass unnoticed.
        if (fd_ >= 0) inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ReplacementCounter() {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Returns the events for the file since the last call and uses them up, so consecutive calls
    // count separate stretches of frames.
    int take() {
        int count = 0;
        // The events are read in place through a cast pointer, so the buffer needs the alignment
        // of inotify_event.
        alignas(inotify_event) char buf[8192];
        for (;;) {
            ssize_t n = read(fd_, buf, sizeof buf);
            // The descriptor does not block: once the queue is empty, read gives -1 and the loop
            // ends instead of waiting.
            if (n <= 0) break;
            for (char* p = buf; p < buf + n;) {
                auto* ev = reinterpret_cast<inotify_event*>(p);
                // Events for other names in the folder, such as a temporary file written before
                // its rename, are passed over.
                if (ev->len > 0 && name_ == ev->name) ++count;
                // Records vary in size: len covers the name with its padding, and the next record
                // begins right after it.
                p += sizeof(inotify_event) + ev->len;
            }
        }
        return count;
    }

private:
    std::string name_;
    int fd_ = -1;
};

// Shares its name with the screen under test, so within the fixture and its tests the screen has
// to be written ::SettingsScreen.
class SettingsScreen : public ProgramRun {
protected:
    std::filesystem::path file = dir / "settings.json";

    // The empty frame at the end draws the screen, so a test can probe pixels before it sends any
    // input. Tests call this again to have a changed file read anew.
    void open() {
        start();
        program().app.scene = std::make_shared<::SettingsScreen>(program().app);
        frame({});
    }
    // Hides the base class's frame and demands that the program keeps running. A test that closes
    // the window must therefore call program().frame itself.
    void frame(const Steps& steps) { ASSERT_TRUE(ProgramRun::frame(steps)); }
    bool on_screen() { return dynamic_cast<::SettingsScreen*>(program().app.scene.get()) != nullptr; }
    bool on_title_screen() { return dynamic_cast<MainMenu*>(program().app.scene.get()) != nullptr; }
    Color pixel(int x, int y) { return program().screen.get_at(x, y); }

    // The knob, the fill's end and the percentage, as drawn.
    void expect_shown(bool trail_on, int fill_w, const std::string& percent) {
        // The knob sits at 545 in green when the trail is on and at 495 in grey when it is off.
        // The next check looks for that grey in the half away from the knob, where none may
        // remain.
        EXPECT_TRUE(same_rgb(pixel(trail_on ? 545 : 495, 325), trail_on ? Color{100, 200, 100} : Color{100, 100, 100}));
        EXPECT_FALSE(any_pixel(program().screen, Rect{trail_on ? 470 : 520, 314, 50, 22}, Color{100, 100, 100}));
        // The fill is probed 3 pixels inside its end. A fill of 1 would put that probe at 448,
        // left of the track, so very short fills skip it.
        if (fill_w > 4) {
            EXPECT_TRUE(same_rgb(pixel(450 + fill_w - 3, SLIDER_Y), Color{100, 200, 100}));
        }
        // The empty part is probed 3 pixels past the fill's end; from a width of 376 on that point
        // would get too close to the track's end at 830 or beyond it.
        if (fill_w < 376) {
            EXPECT_TRUE(same_rgb(pixel(450 + fill_w + 3, SLIDER_Y), Color{20, 20, 35}));
        }
        EXPECT_TRUE(shows_sys_text(program(), percent, 14, WHITE, 860, SLIDER_Y, Anchor::MidLeft));
    }
};

// Both arguments are raw JSON text, so a test can pass a string, a list or null as easily as a
// number. Comparisons are byte for byte, including the two-space indent and the lack of a final
// newline.
std::string settings_text(const std::string& trail, const std::string& volume) {
    return "{\n  \"wave_trail\": " + trail + ",\n  \"music_volume\": " + volume + "\n}";
}

TEST_F(SettingsScreen, WithoutAFileTheTrailIsOnAtHalfVolumeAndNothingIsWritten) {
    open();
    expect_shown(true, 190, "50%");
    frame(click(430, 240) + Steps{key(keys::ESCAPE)});
    EXPECT_TRUE(on_title_screen());
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The first toggle finds no file and still writes both members, the untouched volume with its
// default.
TEST_F(SettingsScreen, EachToggleWritesTheFile) {
    open();
    frame(click(TOGGLE.x, TOGGLE.y));
    EXPECT_EQ(read_bytes(file), settings_text("false", "0.5"));
    expect_shown(false, 190, "50%");
    frame(click(TOGGLE.x, TOGGLE.y));
    EXPECT_EQ(read_bytes(file), settings_text("true", "0.5"));
}

// The cases are stages of one drag and depend on their order: the first presses, the last
// releases. Height does not matter while dragging, and the percentage is cut, not rounded: 170 /
// 380 = 0.447 shows as 44%.
TEST_F(SettingsScreen, TheVolumeFollowsADragPastBothEndsWithWholeNumbersAtTheEnds) {
    open();
    struct Case {
        const char* what;
        Steps steps;
        const char* stored;
        int fill_w;
        const char* percent;
    } cases[] = {
        {"press at the middle", Steps{move(640, SLIDER_Y), press()}, "0.5", 190, "50%"},
        {"170 pixels in", Steps{move(620, SLIDER_Y)}, "0.4473684210526316", 170, "44%"},
        {"past the right end, outside the panel", Steps{move(2000, 100)}, "1", 380, "100%"},
        {"one pixel in from the left", Steps{move(451, SLIDER_Y)}, "0.002631578947368421", 1, "0%"},
        {"past the left end", Steps{move(-50, 700)}, "0", 0, "0%"},
        {"one pixel short of the right end", Steps{move(829, SLIDER_Y)}, "0.9973684210526316", 379, "99%"},
        {"released: motion changes nothing", Steps{release(), move(600, SLIDER_Y)}, "0.9973684210526316", 379,
         "99%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(c.steps);
        EXPECT_EQ(read_bytes(file), settings_text("true", c.stored));
        expect_shown(true, c.fill_w, c.percent);
    }
    EXPECT_TRUE(same_rgb(pixel(640, 371), Color{60, 60, 95})) << "the outline is plain once the drag ends";
}

TEST_F(SettingsScreen, TheMusicPlayerTakesEachVolumeAtOnce) {
    open();
    // All the steps share one frame, yet the player gets three volumes: 0, then 285 / 380 = 0.75,
    // then 1 for a pointer past the end. File writes, in contrast, are gathered per frame.
    frame(Steps{move(450, SLIDER_Y), press(), move(735, SLIDER_Y), move(900, SLIDER_Y), release()});
    std::vector<std::string> want = {"volume 0.000000", "volume 0.750000", "volume 1.000000"};
    EXPECT_EQ(program().platform.music_log, want);
}

TEST_F(SettingsScreen, ADragOfManyMotionsInOneFrameWritesOnceWithTheLastValue) {
    open();
    ReplacementCounter writes(file);
    ASSERT_TRUE(writes.ok());
    Steps drag{move(500, SLIDER_Y), press()};
    for (int x = 500; x <= 700; x += 5) drag.push_back(move(x, SLIDER_Y));
    frame(drag);
    EXPECT_EQ(writes.take(), 1);
    // The last motion is at 700: 250 / 380 = 0.6578947368421053.
    EXPECT_EQ(read_bytes(file), settings_text("true", "0.6578947368421053"));
    frame({});
    EXPECT_EQ(writes.take(), 0) << "a frame without changes writes nothing";
    frame(Steps{move(900, SLIDER_Y)});
    EXPECT_EQ(writes.take(), 1);
    // Past the end every motion gives 1 again: the file already holds it.
    for (int x : {950, 1000, 1100}) frame(Steps{move(x, 200)});
    frame(Steps{release()});
    EXPECT_EQ(writes.take(), 0);
    EXPECT_EQ(read_bytes(file), settings_text("true", "1"));
}

TEST_F(SettingsScreen, LeavingOrClosingInTheMiddleOfABatchKeepsTheLastChange) {
    struct Case {
        const char* what;
        // The release comes before the pointer moves away, because a move to x 100 during the drag
        // would set the volume to 0 and hide whether 700 was kept.
        Steps leave;
        bool title;
    } cases[] = {
        {"Escape while dragging", Steps{key(keys::ESCAPE)}, true},
        {"a press outside the panel", Steps{release(), move(100, 100), press()}, true},
        {"Back", Steps{release(), move(640, 465), press()}, true},
        {"the window closes", Steps{event(Event::quit())}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the file gone, the bytes checked below can only come from this round.
        std::filesystem::remove(file);
        open();
        bool running = program().frame(Steps{move(640, SLIDER_Y), press(), move(700, SLIDER_Y)} + c.leave);
        EXPECT_EQ(running, c.title);
        if (c.title) {
            EXPECT_TRUE(on_title_screen());
        }
        EXPECT_EQ(read_bytes(file), settings_text("true", "0.6578947368421053"));
    }
}

TEST_F(SettingsScreen, OtherKeysKeepTheirPlaces) {
    write_file(file, "{\n  \"theme\": \"dark\",\n  \"music_volume\": 0.2,\n  \"extra\": [\n    1\n  ]\n}");
    open();
    expect_shown(true, 76, "20%");
    frame(click(TOGGLE.x, TOGGLE.y));
    // The volume keeps its place and its text, while the trail, missing until now and shown as on,
    // is added at the end.
    EXPECT_EQ(read_bytes(file),
              "{\n  \"theme\": \"dark\",\n  \"music_volume\": 0.2,\n  \"extra\": [\n    1\n  ],\n"
              "  \"wave_trail\": false\n}");
}

// The trail follows truthiness: a filled string or object is on; 0, null and an empty list are
// off. Numbers for the volume are held between 0 and 1, and other kinds play at half. Toggling
// writes the opposite of what is shown but leaves an odd volume such as 7 as stored.
TEST_F(SettingsScreen, StoredValuesOfAnotherKindShowAsPlayedAndStayUntilChanged) {
    struct Case {
        const char* stored_trail;
        const char* stored_volume;
        bool shown_on;
        int fill_w;
        const char* percent;
    } cases[] = {
        {"\"yes\"", "7", true, 380, "100%"},
        {"0", "-3", false, 0, "0%"},
        {"null", "\"loud\"", false, 190, "50%"},
        {"[]", "true", false, 190, "50%"},
        {"{\"a\": 1}", "1.5", true, 380, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored_trail) + " " + c.stored_volume);
        std::string stored = "{\n  \"wave_trail\": " + std::string(c.stored_trail) +
                             ",\n  \"music_volume\": " + c.stored_volume + "\n}";
        write_file(file, stored);
        open();
        expect_shown(c.shown_on, c.fill_w, c.percent);
        // A press inside the panel on no control changes nothing.
        frame(click(430, 240));
        EXPECT_EQ(read_bytes(file), stored);
        frame(click(TOGGLE.x, TOGGLE.y));
        EXPECT_EQ(read_bytes(file), settings_text(c.shown_on ? "false" : "true", c.stored_volume));
    }
}

TEST_F(SettingsScreen, AFileThatCannotBeReadIsKeptAsideBeforeAChangeReplacesIt) {
    // One trailing comma, and the program reads the defaults: the first
    // change writes them, and the user's own members and bytes are in the copy.
    const std::string broken = "{\n  \"wave_trail\": false,\n  \"theme\": \"dark\",\n}";
    write_file(file, broken);
    const std::filesystem::path copy = dir / "settings.json.unreadable";
    open();
    frame(click(TOGGLE.x, TOGGLE.y));
    // The toggle started from the default, on, and not from the false in the broken text;
    // otherwise it would have written true.
    EXPECT_EQ(read_bytes(file), settings_text("false", "0.5"));
    EXPECT_EQ(read_bytes(copy), broken);

    // Broken again differently: a second copy beside the first, which stays.
    write_file(file, "not json");
    open();
    frame(click(TOGGLE.x, TOGGLE.y));
    EXPECT_EQ(read_bytes(file), settings_text("false", "0.5"));
    EXPECT_EQ(read_bytes(copy), broken);
    EXPECT_EQ(read_bytes(dir / "settings.json.unreadable.1"), "not json");
}

TEST_F(SettingsScreen, AFileRefusedForItsSizeIsNeverReplaced) {
    write_file(file, "{\"wave_trail\": false}");
    // Grows the file to one byte over 128 MiB; the added bytes are zeros, so the 21 characters of
    // JSON stay at the front.
    std::filesystem::resize_file(file, (std::uintmax_t{128} << 20) + 1);
    const auto before = std::filesystem::file_size(file);
    open();
    frame(click(TOGGLE.x, TOGGLE.y) + Steps{move(0, 0)});
    EXPECT_EQ(std::filesystem::file_size(file), before);
    EXPECT_EQ(read_bytes(file).substr(0, 21), "{\"wave_trail\": false}");
    EXPECT_TRUE(shows_sys_text(program(), "Could not write settings.json; the change is not saved", 14, RED, 640, 548));
}

// settings.json as a link is written as a careful editor writes it: the
// file the link leads to is replaced when it is a regular file; a link to
// a FIFO, to nothing or to itself is left as it is, and the screen says
// that the change was not saved.
TEST_F(SettingsScreen, ALinkIsWrittenThroughOnlyToARegularFileAndAFailureShows) {
    namespace fs = std::filesystem;
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    // Opening a FIFO for reading normally blocks until a writer appears, so a program that did so
    // here would hang the test.
    ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
    struct Case {
        const char* what;
        fs::path target;
        bool written;
    } cases[] = {
        {"a FIFO", elsewhere / "pipe", false},
        {"nothing", elsewhere / "gone.json", false},
        {"itself", file, false},
        {"a regular file", elsewhere / "real.json", true},
    };
    const char* message = "Could not write settings.json; the change is not saved";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        fs::create_symlink(c.target, file);
        if (c.written) write_file(c.target, "{}");
        open();
        frame(click(TOGGLE.x, TOGGLE.y) + Steps{move(0, 0)});
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(static_cast<bool>(shows_sys_text(program(), message, 14, RED, 640, 548)), !c.written);
        if (c.written) {
            EXPECT_EQ(read_bytes(c.target), settings_text("false", "0.5"));
        }
    }
    EXPECT_TRUE(fs::is_fifo(elsewhere / "pipe"));
    EXPECT_FALSE(fs::exists(elsewhere / "gone.json"));
    // The message stays until a change is written.
    fs::remove(file);
    fs::create_symlink(elsewhere / "gone.json", file);
    open();
    frame(click(TOGGLE.x, TOGGLE.y) + Steps{move(0, 0)});
    ASSERT_TRUE(shows_sys_text(program(), message, 14, RED, 640, 548));
    write_file(elsewhere / "gone.json", "{}");
    frame(click(TOGGLE.x, TOGGLE.y) + Steps{move(0, 0)});
    EXPECT_FALSE(shows_sys_text(program(), message, 14, RED, 640, 548));
    // The failed toggle still turned the trail off on the screen, so the second one turns it on
    // again and true is written.
    EXPECT_EQ(read_bytes(elsewhere / "gone.json"), settings_text("true", "0.5"));
}

}  // namespace
