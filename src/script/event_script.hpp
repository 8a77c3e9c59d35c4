#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/event.hpp"
#include "media/platform.hpp"

// Sessions as text, one event a line, "FRAME EVENT [ARGS]": the event is
// handed over in file order before frame FRAME's update (frames count from 1).
//   move X Y                pointer motion; it reports the buttons held then
//   down|up left|middle|right   a button, at the pointer
//   wheel Y                 a wheel turn, positive away from the user
//   key NAME, keyup NAME    Escape, Return, Backspace, Tab, Space, Left, Right,
//                           Up, Down, KP_Enter, Delete, Home, End, a letter or
//                           digit, or #CODE for any other key code
//   hold|release ctrl|shift a modifier key goes down or up
//   text TEXT               what a key typed: the rest of the line, with \s
//                           for a space, \\, \t, \n, \r and \xHH
//   quit                    the window's close button
// Blank lines and lines starting with '#' are ignored. The words of the
// play-test's first scripts still read as the lines they stand for:
// space_down, space_up, up_down, up_up (key/keyup Space or Up), mouse_down,
// mouse_up (down/up left) and escape (key Escape).

// A whole number in decimal, with an optional minus sign and nothing around
// it: frames, coordinates and the tool's counts.
std::optional<long long> parse_whole_number(const std::string& text);

// One scripted step: an event, or a change of the held modifier keys.
struct ScriptStep {
    enum class Kind { Event, Text, Modifier } kind = Kind::Event;
    Event event;             // Kind::Event; mouse events take the pointer when replayed
    std::string text;        // Kind::Text
    bool ctrl = false;       // Kind::Modifier: which key, and whether it goes down
    bool down = false;
};

// One scripted event: a step handed over before the update of frame `frame`
// (from 1). Recordings, the solver's runs and the tool's storms and scripts
// are lists of these, and all are written by script_line.
struct ScriptedEvent {
    long long frame = 0;
    ScriptStep step;
};

// The one writer of the script form: "FRAME WORDS\n".
std::string script_line(const ScriptedEvent& e);

// The events of frame `frame` in a list sorted by frame, of Event steps as
// they are handed over (replayed already). `next` keeps the place between
// calls, so that the frames asked for must not go back.
std::vector<Event> frame_events(const std::vector<ScriptedEvent>& events, std::size_t& next, long long frame);

// Parses one line (without its frame number); nullopt with a reason when it
// is not a step.
std::optional<ScriptStep> parse_script_step(const std::string& words, std::string& why);

// The last frame a script may name: a day at 60 frames a second. A later one
// is a slip, and playing every frame up to it would take that long.
inline constexpr long long MAX_SCRIPT_FRAME = 24LL * 60 * 60 * 60;

struct EventScript {
    std::map<long long, std::vector<ScriptStep>> frames;
    long long last_frame() const { return frames.empty() ? 0 : frames.rbegin()->first; }
};

// Reads a whole script; on a malformed line, nullopt, with the line number
// and the reason in error. What the reason quotes of the line has its control
// bytes escaped, so that a NUL or a terminal's escape shows as text.
std::optional<EventScript> parse_event_script(const std::string& text, std::string& error);

// The state a replay keeps between steps: the pointer, the held buttons and
// modifiers, as scenes read them at the moment of a call.
struct ReplayState {
    Point pointer{};
    MouseButtons held{};
    Modifiers mods{};
};

// Applies one frame's steps to state and makes that frame's batch.
std::vector<Event> replay_frame(const std::vector<ScriptStep>& steps, ReplayState& state);

// Writes every event the program handles, with its frame, in the script form,
// so that the session can be replayed with `zandrilo-tool drive`.
class EventRecorder {
public:
    explicit EventRecorder(std::FILE* out) : out_(out) {}
    // The batch of frame `frame`, with the modifiers held while it was taken.
    void record(long long frame, const std::vector<Event>& batch, Modifiers mods);

private:
    void line(long long frame, const ScriptStep& step);
    std::FILE* out_;
    Point pointer_{};
    Modifiers mods_{};
};

// Text as the `text` step writes it: spaces, backslashes and control bytes escaped.
std::string escape_script_text(const std::string& text);

// A step as a script line says it (without the frame). A button step names
// only its button: replayed, it acts at the pointer.
std::string step_words(const ScriptStep& step);
