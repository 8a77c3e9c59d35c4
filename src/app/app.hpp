#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scene.hpp"
#include "content/sprites.hpp"
#include "storage/folders/paths.hpp"
#include "media/platform.hpp"
#include "media/surface.hpp"

class BitmapFont;
class SystemFont;
class Window;
class FrameClock;
struct Navigation;

// The process-wide resources, created once at start-up in order and shared by
// every screen through the App.
struct Resources {
    Paths paths;
    Platform& platform;
    BitmapFont& font;          // BFONT
    SystemFont& system_font;
    SpriteMap palette_imgs;    // PALETTE_IMGS
    SpriteMap icon_imgs;       // ICON_IMGS
    // The menus' background at the window's size: empty until the first menu
    // reads it through menu_background(), then shared by every menu.
    Surface menu_bg = {};
};

class App;
// Makes the first scene once the App's icon choices are set.
using SceneFactory = std::function<std::shared_ptr<Scene>(App&)>;

// The application: the current scene and the icon chosen for each mode.
class App {
public:
    // Sets the icon choices, then creates the first scene with first_scene
    // (none when it is empty: a test or tool stores its own).
    explicit App(Resources& res, const SceneFactory& first_scene = {}, const Navigation* screens = nullptr);

    Resources& res;
    // How a screen opens a screen of another folder (app/navigation.hpp):
    // the program's top sets it; a test of a single screen may leave it out.
    const Navigation* screens = nullptr;
    std::string selected_icon = "cube7";
    std::string selected_ship = "ship1";
    std::string selected_ball = "ball1";
    std::string selected_wave = "wave1";
    // Shared so that a scene that replaces itself stays alive to the end of
    // the call in which it did so, and so a return target outlives its guests.
    std::shared_ptr<Scene> scene;

    enum class FrameEnd { Continue, Quit };

    // The steps of one frame, for the loop, the headless tools and the tests.
    // Each event goes to the scene current at that moment. A quit event stops
    // the batch at once, lets the current scene keep what must not be lost
    // (Scene::on_quit) and returns Quit; the rest of the batch is dropped.
    // When the scene could not keep it, the program goes on with the batch.
    FrameEnd handle_events(const std::vector<Event>& batch);
    // The update of the scene current now.
    void update();
    // Clears the whole screen to DARK, then the current scene draws.
    void draw(Surface& screen);
    // All three in order; draws nothing after a quit.
    FrameEnd run_frame(const std::vector<Event>& batch, Surface& screen);

    enum class Shown { Drawn, Kept, Quit };
    // A frame of the window's loop: run_frame, but when the screen already
    // holds the picture the draw would give, the draw is left out and the
    // frame is Kept. That is when the window saw no event of any kind
    // (window_touched covers its own: a resize, an expose), the scene current
    // before and after the update is the one last drawn, and it was still
    // before the update. Every frame's events and update run as ever.
    Shown run_shown_frame(const std::vector<Event>& batch, bool window_touched, Surface& screen);

    // The frame loop; ends the process when the window is closed. on_batch,
    // when given, sees every batch with its frame number (from 1) before it is handled.
    using BatchObserver = std::function<void(long long frame, const std::vector<Event>& batch)>;
    [[noreturn]] void run(Window& window, FrameClock& clock, const BatchObserver& on_batch = {});

private:
    // The scene whose picture the last draw left on the screen; empty when it
    // is gone. Held weakly: a scene made later at the same address is another.
    std::weak_ptr<Scene> drawn_;
};
