#pragma once

#include <string_view>
#include <vector>

#include "media/event.hpp"
#include "media/rect.hpp"
#include "media/surface.hpp"

// A place on a screen worth aiming input at: a control's rectangle, and its
// share of the aim among the screen's controls.
struct SceneControl {
    Rect area;
    int weight = 1;
};

// The base of every screen. The frame loop hands it the events, one update per
// frame and one draw per frame. A scene changes the screen only by storing
// another scene in App::scene.
class Scene {
public:
    virtual ~Scene() = default;
    virtual void handle_event(const Event&) {}
    virtual void update() {}
    virtual void draw(Surface&) {}
    // True when the picture changes only through events: from the state the
    // screen is in now, an update changes nothing that draw shows, and draw
    // reads nothing (the pointer, the held buttons, a frame count) that moves
    // without an event. The window then keeps the picture it shows instead of
    // drawing the same again. A screen that cannot be sure says false.
    virtual bool is_still() const { return false; }
    // True when draw writes an opaque colour into every pixel of screen,
    // whatever it held: the frame loop then leaves it as it is before draw
    // instead of clearing it to no purpose.
    virtual bool covers(const Surface& /*screen*/) const { return false; }
    // The window is closing: write whatever would otherwise be lost. Runs on
    // the current scene before the process ends. False keeps the program
    // running: something would be lost, and the screen now says so.
    virtual bool on_quit() { return true; }
    // What must hold of this screen's state after any input (its own
    // bookkeeping agreeing with itself); checked by the random-input storms.
    virtual bool invariants_hold() const { return true; }
    // The screen's short name in the tools' reports ("title", "editor", ...).
    virtual std::string_view name() const { return "other"; }
    // Where the screen's controls are, from its own rectangles: input aimed
    // at them follows a control that moves.
    virtual std::vector<SceneControl> controls() const { return {}; }
};
