#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.hpp"
#include "app/scene.hpp"
#include "media/platform.hpp"
#include "media/surface.hpp"

class BitmapFont;
class SystemFont;
class Window;
class FrameClock;

using SpriteMap = std::map<std::string, Surface, std::less<>>;

// The process-wide resources, created once at start-up in order and shared by
// every screen through the App.
struct Resources {
    Paths paths;
    Platform& platform;
    BitmapFont& font;          // BFONT
    SystemFont& system_font;
    SpriteMap palette_imgs;    // PALETTE_IMGS
    SpriteMap icon_imgs;       // ICON_IMGS
};

// The application: the current scene and the icon chosen for each mode.
class App {
public:
    // Sets the icon choices, then creates the first scene.
    explicit App(Resources& res);

    Resources& res;
    std::string selected_icon = "cube7";
    std::string selected_ship = "ship1";
    std::string selected_ball = "ball1";
    std::string selected_wave = "wave1";
    // Shared so that a scene that replaces itself stays alive to the end of
    // the call in which it did so, and so a return target outlives its guests.
    std::shared_ptr<Scene> scene;

    enum class FrameEnd { Continue, Quit };
    // One frame: the batch of events, update, clear to DARK, draw. The scene
    // is read afresh for every event, for update and for draw. A quit event
    // ends the frame at once and the rest of the batch is dropped.
    FrameEnd run_frame(const std::vector<Event>& batch, Surface& screen);

    // The frame loop; ends the process when the window is closed.
    [[noreturn]] void run(Window& window, FrameClock& clock);
};
