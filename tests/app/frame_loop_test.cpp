/*
 * Drives an App with hand-made batches of events and checks what it asks of the current scene.
 * Recorder scenes write each call, and their own destruction, into one shared log, so a single
 * comparison checks both the calls and their order. Their callbacks let a test switch scenes or
 * look at the screen in the middle of a frame. The run_frame tests cover order, switching,
 * quitting, lifetimes and clearing; the run_shown_frame tests cover when the picture already on
 * the screen is kept.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.hpp"
#include "support/app_fixture.hpp"
#include "program/first_scene.hpp"
#include "content/world.hpp"
#include "media/color.hpp"
#include "media/test_pictures.hpp"

namespace {

using Log = std::vector<std::string>;

// Only presses and mouse downs carry details into the log; the other kinds are told apart by name
// alone. Without a default label, compilers can warn when a new event type has no case here.
std::string describe(const Event& e) {
    switch (e.type) {
    case EventType::Quit: return "quit";
    case EventType::KeyDown: return "keydown " + e.text;
    case EventType::KeyUp: return "keyup";
    case EventType::MouseDown: return "down " + std::to_string(e.x) + "," + std::to_string(e.y);
    case EventType::MouseUp: return "up";
    case EventType::MouseMotion: return "motion";
    case EventType::MouseWheel: return "wheel";
    }
    return "?";
}

// A scene that writes what the loop asks of it into a shared log, and runs an
// optional action after logging.
class Recorder : public Scene {
public:
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    // Logging from the destructor shows the exact point in a frame at which a scene is freed. It
    // also means that the log must outlive every Recorder.
    ~Recorder() override { log_.push_back(name_ + " destroyed"); }

    // Each callback is optional and runs after its call has been logged. It lives inside the
    // scene, so freeing the scene during the call would destroy the function that is running.
    std::function<void(const Event&)> on_event;
    std::function<void()> on_update;
    std::function<void(Surface&)> on_draw;

    void handle_event(const Event& e) override {
        log_.push_back(name_ + " " + describe(e));
        if (on_event) on_event(e);
    }
    void update() override {
        log_.push_back(name_ + " update");
        if (on_update) on_update();
    }
    void draw(Surface& screen) override {
        log_.push_back(name_ + " draw");
        if (on_draw) on_draw(screen);
    }
    bool on_quit() override {
        log_.push_back(name_ + " quit");
        return true;
    }
    bool is_still() const override { return still; }

    // Public and plain, so that a test can change the answer between frames or from within an
    // update.
    bool still = false;

private:
    std::string name_;
    Log& log_;
};

class FrameLoop : public ::testing::Test {
protected:
    Log log;  // before the App: scenes write to it when they are destroyed
    AppFixture f;
    App& app = f.app;
    Surface screen = Surface::create(WIDTH, HEIGHT);

    // A test that keeps the returned handle keeps the scene alive after a switch, which is why
    // most expected logs have no "destroyed" line.
    std::shared_ptr<Recorder> make(const std::string& name) { return std::make_shared<Recorder>(name, log); }
};

TEST_F(FrameLoop, TheFirstSceneIsMadeAfterTheDefaultIcons) {
    std::string icons_seen;
    // A second App is built over the fixture's resources because the fixture's own was given no
    // function to make a first scene. The icons are read inside that function, so they must
    // already be chosen when it is called.
    App started(f.res, [&](App& a) {
        for (const std::string& icon : a.chosen_icons) icons_seen += (icons_seen.empty() ? "" : " ") + icon;
        return make("First");
    });
    EXPECT_EQ(icons_seen, "cube7 ship1 ball1 wave1");
    ASSERT_TRUE(started.scene);
    // Without such a function an App starts with no scene.
    EXPECT_FALSE(App(f.res).scene);
}

TEST_F(FrameLoop, EveryEventInOrderThenUpdateThenDraw) {
    app.scene = make("A");
    // One event of each kind except the quit, which would end the frame early.
    std::vector<Event> batch{Event::mouse_down(1, 2), Event::key_down(keys::SPACE, " "), Event::key_up(keys::SPACE),
                             Event::motion(3, 4), Event::wheel(1), Event::mouse_up(5, 6)};
    EXPECT_EQ(app.run_frame(batch, screen), App::FrameEnd::Continue);
    // The two spaces after "keydown" are the separator and the typed space itself.
    EXPECT_EQ(log, (Log{"A down 1,2", "A keydown  ", "A keyup", "A motion", "A wheel", "A up", "A update", "A draw"}));
}

TEST_F(FrameLoop, AnEmptyBatchStillUpdatesAndDraws) {
    app.scene = make("A");
    EXPECT_EQ(app.run_frame({}, screen), App::FrameEnd::Continue);
    EXPECT_EQ(app.run_frame({}, screen), App::FrameEnd::Continue);
    EXPECT_EQ(log, (Log{"A update", "A draw", "A update", "A draw"}));
}

TEST_F(FrameLoop, ASwitchByOneEventReceivesTheNextEventOfTheBatch) {
    auto a = make("A");
    auto b = make("B");
    // The switch happens while the first event is being handled, so the second shows whether the
    // current scene is looked up again for each event.
    a->on_event = [&](const Event&) { app.scene = b; };
    app.scene = a;
    app.run_frame({Event::mouse_down(10, 10), Event::mouse_down(20, 20)}, screen);
    EXPECT_EQ(log, (Log{"A down 10,10", "B down 20,20", "B update", "B draw"}));
}

TEST_F(FrameLoop, AQuitEndsTheFrameAndDropsTheRestOfTheBatch) {
    app.scene = make("A");
    EXPECT_EQ(app.run_frame({Event::key_down('a', "a"), Event::quit(), Event::key_down('b', "b")}, screen),
              App::FrameEnd::Quit);
    // Neither the press of b nor an update or draw follows the quit.
    EXPECT_EQ(log, (Log{"A keydown a", "A quit"}));
}

TEST_F(FrameLoop, AQuitIsNeverHandledAsAnEventOnlyAsAChanceToKeepWork) {
    app.scene = make("A");
    EXPECT_EQ(app.run_frame({Event::quit()}, screen), App::FrameEnd::Quit);
    EXPECT_EQ(log, (Log{"A quit"}));
}

TEST_F(FrameLoop, TheQuitReachesTheSceneAnEarlierEventSwitchedTo) {
    auto a = make("A");
    auto b = make("B");
    a->on_event = [&](const Event&) { app.scene = b; };
    app.scene = a;
    app.run_frame({Event::mouse_down(1, 1), Event::quit()}, screen);
    // The quit goes to the scene that is current when it is reached, not to the one that began the
    // batch.
    EXPECT_EQ(log, (Log{"A down 1,1", "B quit"}));
}

struct TypedTextCase {
    const char* name;
    std::vector<Event> before;
    std::vector<Event> after;  // the batch once "é" has been typed
};

// Typed text joins the latest press if that press has no text yet, looking past a release but not
// past a click. Otherwise it is appended as a press of the unknown key. With 'e' pressed and
// released, "é" lands on the press and the batch keeps two events.
TEST(TypedText, JoinsItsOwnKeyPressOrStandsAsAPressOfItsOwn) {
    const Event unknown = Event::key_down(keys::UNKNOWN, "é");
    const std::vector<TypedTextCase> cases = {
        {"on the press before it", {Event::key_down('e')}, {Event::key_down('e', "é")}},
        {"past a release", {Event::key_down('e'), Event::key_up('e')}, {Event::key_down('e', "é"), Event::key_up('e')}},
        {"alone in the batch", {}, {unknown}},
        {"after a press that already typed", {Event::key_down('a', "a")}, {Event::key_down('a', "a"), unknown}},
        {"after a click", {Event::key_down('e'), Event::mouse_down(1, 1)},
         {Event::key_down('e'), Event::mouse_down(1, 1), unknown}},
    };
    for (const TypedTextCase& c : cases) {
        std::vector<Event> batch = c.before;
        add_typed_text(batch, "é");
        // An assertion rather than an expectation, because the loop below indexes both lists by
        // the batch's size.
        ASSERT_EQ(batch.size(), c.after.size()) << c.name;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            EXPECT_EQ(batch[i].type, c.after[i].type) << c.name;
            EXPECT_EQ(batch[i].key, c.after[i].key) << c.name;
            EXPECT_EQ(batch[i].text, c.after[i].text) << c.name;
        }
    }
}

TEST_F(FrameLoop, ASwitchDuringUpdateIsDrawnInTheSameFrame) {
    auto a = make("A");
    auto b = make("B");
    a->on_update = [&] { app.scene = b; };
    app.scene = a;
    app.run_frame({}, screen);
    // B is drawn without having been updated, since the frame's one update was already spent on A.
    EXPECT_EQ(log, (Log{"A update", "B draw"}));
    log.clear();
    app.run_frame({Event::mouse_down(0, 0)}, screen);
    EXPECT_EQ(log, (Log{"B down 0,0", "B update", "B draw"}));
}

// In both tests the App holds the only handle to the scene that replaces
// itself; the action that runs after the store lives inside that scene, so a
// scene freed too early shows in the log order and under AddressSanitizer.
TEST_F(FrameLoop, ASceneThatReplacesItselfDuringAnEventLivesUntilItsCallReturns) {
    {
        auto a = make("A");
        a->on_event = [&](const Event&) {
            // The callback uses only members of the fixture. The local handle a is gone by the
            // time it runs, so it must not be touched here.
            app.scene = make("B");
            log.push_back("A still running");
        };
        app.scene = a;
    }
    app.run_frame({Event::mouse_down(1, 1)}, screen);
    // A is freed after its handler returns and before B's update, so the handle that kept it alive
    // lasts no longer than the event.
    EXPECT_EQ(log, (Log{"A down 1,1", "A still running", "A destroyed", "B update", "B draw"}));
}

TEST_F(FrameLoop, ASceneThatReplacesItselfDuringUpdateLivesUntilUpdateReturns) {
    {
        auto c = make("C");
        c->on_update = [&] {
            app.scene = make("D");
            log.push_back("C still running");
        };
        app.scene = c;
    }
    app.run_frame({}, screen);
    // C is freed between the end of its update and D's draw; D gets no update in this frame.
    EXPECT_EQ(log, (Log{"C update", "C still running", "C destroyed", "D draw"}));
}

TEST_F(FrameLoop, TheScreenIsClearedToDarkBeforeDraw) {
    // Red stands for an earlier picture, so that a missing clear cannot pass for a clean screen.
    screen.fill(Color{255, 0, 0, 255});
    auto a = make("A");
    std::vector<Color> seen;
    // Each frame adds three colours: one from the update and two from the draw. Entries 0 and 3
    // are therefore the updates', the others the draws'.
    a->on_update = [&] { seen.push_back(screen.get_at(640, 360)); };
    a->on_draw = [&](Surface& s) {
        seen.push_back(s.get_at(0, 0));
        seen.push_back(s.get_at(WIDTH - 1, HEIGHT - 1));
        // Dirties the corner that the next draw reads first, so entry 4 is dark only if the second
        // frame cleared it.
        s.fill(Color{0, 255, 0, 255}, Rect{0, 0, 10, 10});
    };
    app.scene = a;
    app.run_frame({}, screen);
    app.run_frame({}, screen);
    const Color dark = DARK;
    // Update still sees the previous frame; draw sees a clean screen.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], (Color{255, 0, 0, 255}));
    EXPECT_EQ(seen[1], dark);
    EXPECT_EQ(seen[2], dark);
    EXPECT_EQ(seen[4], dark);
    EXPECT_EQ(seen[5], dark);
}

TEST_F(FrameLoop, AClipLeftOnTheScreenDoesNotStopTheNextClear) {
    auto a = make("A");
    int frame = 0;
    a->on_draw = [&](Surface& s) {
        // Only the first frame paints and sets a clip; the second draws nothing, which leaves the
        // bare result of its clear.
        if (frame++ == 0) {
            s.fill(Color{0, 255, 0, 255});
            s.set_clip(Rect{100, 100, 10, 10});
        }
    };
    app.scene = a;
    app.run_frame({}, screen);
    app.run_frame({}, screen);
    screen.set_clip(std::nullopt);
    // Had the clip still held, the second clear would have reached just 100 pixels and left the
    // rest green.
    EXPECT_EQ(count_colour(screen, DARK), WIDTH * HEIGHT);
}

TEST_F(FrameLoop, TheFirstSceneDrawsWithAnEmptyAssetsFolder) {
    app.scene = make_first_scene(app);
    EXPECT_EQ(app.run_frame({Event::mouse_down(5, 5), Event::key_down('x', "x")}, screen), App::FrameEnd::Continue);
    // The background placeholder covers the cleared screen.
    EXPECT_NE(screen.get_at(5, 5), DARK);
}

struct KeptFrameCase {
    const char* name;
    bool still;
    std::vector<Event> batch;
    // Passed to run_shown_frame for the second frame; true forces a draw even when the scene is
    // still and the batch is empty.
    bool window_touched;
    bool switches_in_update;
    App::Shown shown;
    Log log;  // of the second frame
};

// The window's frames: once a still scene has been drawn, a frame with no
// event of any kind runs its update and leaves the picture as it is.
TEST_F(FrameLoop, AStillSceneIsDrawnAgainOnlyWhenSomethingHappens) {
    const std::vector<KeptFrameCase> cases = {
        {"still, nothing happens", true, {}, false, false, App::Shown::Kept, {"A update"}},
        {"not still", false, {}, false, false, App::Shown::Drawn, {"A update", "A draw"}},
        {"an event", true, {Event::motion(3, 4)}, false, false, App::Shown::Drawn, {"A motion", "A update", "A draw"}},
        {"the window resized or uncovered", true, {}, true, false, App::Shown::Drawn, {"A update", "A draw"}},
        {"a switch in the update", true, {}, false, true, App::Shown::Drawn, {"A update", "B draw"}},
        {"a quit", true, {Event::quit()}, false, false, App::Shown::Quit, {"A quit"}},
    };
    for (const KeptFrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make("A");
        auto b = make("B");
        a->still = c.still;
        // B is still as well, so in the switch row it is drawn because it is new to the screen,
        // not because it moves.
        b->still = true;
        app.scene = a;
        // A scene not yet on the screen is drawn even when it is still. This gives each row a
        // picture that the second frame can keep.
        EXPECT_EQ(app.run_shown_frame({}, false, screen), App::Shown::Drawn) << "the first frame";
        // Installed after the first frame, so that the switch happens in the frame being tested.
        if (c.switches_in_update) a->on_update = [&] { app.scene = b; };
        log.clear();
        EXPECT_EQ(app.run_shown_frame(c.batch, c.window_touched, screen), c.shown);
        EXPECT_EQ(log, c.log);
        app.scene = nullptr;
    }
}

// Still is asked of the state the screen shows, before the update: a scene
// that became still in the update that preceded its draw is kept from the
// next frame on.
TEST_F(FrameLoop, StillnessIsAskedOfThePictureOnTheScreen) {
    auto a = make("A");
    a->on_update = [&] { a->still = true; };
    app.scene = a;
    // The update makes the scene still, yet the frame is drawn: the scene was not still when the
    // frame began, and its picture was not yet on the screen.
    EXPECT_EQ(app.run_shown_frame({}, false, screen), App::Shown::Drawn);
    EXPECT_EQ(app.run_shown_frame({}, false, screen), App::Shown::Kept);
    EXPECT_EQ(app.run_shown_frame({}, false, screen), App::Shown::Kept);
    // Two draws are missing but no update is: a kept frame saves the drawing, not the scene's
    // work.
    EXPECT_EQ(log, (Log{"A update", "A draw", "A update", "A update"}));
    // A scene made current again is drawn again, though it is still.
    auto b = make("B");
    b->still = true;
    app.scene = b;
    EXPECT_EQ(app.run_shown_frame({}, false, screen), App::Shown::Drawn);
    // A was still when it was last drawn, but B's picture has replaced it since, so one more draw
    // is needed before frames can be kept again.
    app.scene = a;
    EXPECT_EQ(app.run_shown_frame({}, false, screen), App::Shown::Drawn);
    EXPECT_EQ(app.run_shown_frame({}, false, screen), App::Shown::Kept);
}

}  // namespace
