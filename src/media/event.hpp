#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Key codes. Printable keys are their lower-case character.
using Keycode = std::int32_t;
namespace keys {
constexpr Keycode UNKNOWN = 0;
constexpr Keycode BACKSPACE = '\b';
constexpr Keycode TAB = '\t';
constexpr Keycode RETURN = '\r';
constexpr Keycode ESCAPE = 27;
constexpr Keycode SPACE = ' ';
constexpr Keycode DELETE = 127;
constexpr Keycode RIGHT = (1 << 30) | 79;
constexpr Keycode LEFT = (1 << 30) | 80;
constexpr Keycode DOWN = (1 << 30) | 81;
constexpr Keycode UP = (1 << 30) | 82;
constexpr Keycode KP_ENTER = (1 << 30) | 88;
constexpr Keycode HOME = (1 << 30) | 74;
constexpr Keycode END = (1 << 30) | 77;
constexpr Keycode F1 = (1 << 30) | 58;
constexpr Keycode KP_MINUS = (1 << 30) | 86;
constexpr Keycode KP_PLUS = (1 << 30) | 87;
constexpr Keycode KP_0 = (1 << 30) | 98;
}  // namespace keys

enum class EventType { Quit, KeyDown, KeyUp, MouseDown, MouseUp, MouseMotion, MouseWheel };

// One input event. Only the fields of its kind are meaningful.
struct Event {
    EventType type = EventType::Quit;
    Keycode key = keys::UNKNOWN;   // KeyDown, KeyUp
    std::string text;              // KeyDown: what the press typed, possibly empty (UTF-8)
    int x = 0;                     // mouse events: pointer position
    int y = 0;
    int button = 0;                // MouseDown, MouseUp: 1 left, 2 middle, 3 right
    bool held_left = false;        // MouseMotion: buttons held
    bool held_middle = false;
    bool held_right = false;
    int wheel_y = 0;               // MouseWheel: positive away from the user

    static Event quit() { return Event{}; }
    static Event key_down(Keycode k, std::string typed = {}) {
        Event e; e.type = EventType::KeyDown; e.key = k; e.text = std::move(typed); return e;
    }
    static Event key_up(Keycode k) { Event e; e.type = EventType::KeyUp; e.key = k; return e; }
    static Event mouse_down(int x, int y, int button = 1) {
        Event e; e.type = EventType::MouseDown; e.x = x; e.y = y; e.button = button; return e;
    }
    static Event mouse_up(int x, int y, int button = 1) {
        Event e; e.type = EventType::MouseUp; e.x = x; e.y = y; e.button = button; return e;
    }
    static Event motion(int x, int y, bool left = false, bool middle = false, bool right = false) {
        Event e; e.type = EventType::MouseMotion; e.x = x; e.y = y;
        e.held_left = left; e.held_middle = middle; e.held_right = right; return e;
    }
    static Event wheel(int dy) { Event e; e.type = EventType::MouseWheel; e.wheel_y = dy; return e; }
};

// Typed text arrives apart from the key press that made it; the screens want
// it on the press. It joins the batch's last key press when that press has no
// text yet and only key releases came after it. Text with no press of its own
// (an input method, a compose sequence, a synthetic keyboard) becomes a press
// of an unknown key, so it is typed all the same.
inline void add_typed_text(std::vector<Event>& batch, const std::string& text) {
    if (text.empty()) return;
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        if (it->type == EventType::KeyDown) {
            if (it->text.empty()) {
                it->text = text;
                return;
            }
            break;
        }
        if (it->type != EventType::KeyUp) break;
    }
    batch.push_back(Event::key_down(keys::UNKNOWN, text));
}
