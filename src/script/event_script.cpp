/*
 * Turns input scripts into events and events back into scripts. parse_event_script splits the text
 * into lines and gives the words of each to parse_script_step, and the resulting steps are
 * gathered by frame. replay_frame then makes one frame's steps into a batch, with ReplayState
 * carrying pointer, buttons and modifiers from frame to frame. In the other direction
 * EventRecorder writes lines through script_line and step_words. Both directions share the key
 * names, button names and escapes, so a word changed on one side needs the same change on the
 * other.
 */
#include "script/event_script.hpp"

#include <charconv>
#include <sstream>
#include <utility>

namespace {

// Read in both directions, by key_from_name and key_name. Names match by exact case: "Escape" is a
// key, "escape" is not. A key added here is also recorded by its name from then on, instead of as
// a number.
const std::pair<const char*, Keycode> KEY_NAMES[] = {
    {"Escape", keys::ESCAPE}, {"Return", keys::RETURN}, {"Backspace", keys::BACKSPACE}, {"Tab", keys::TAB},
    {"Space", keys::SPACE},   {"Left", keys::LEFT},     {"Right", keys::RIGHT},         {"Up", keys::UP},
    {"Down", keys::DOWN},     {"KP_Enter", keys::KP_ENTER}, {"Delete", keys::DELETE},   {"Home", keys::HOME},
    {"End", keys::END},
};

// The words of the play-test's first scripts, each one event line; scripts
// written in them still play.
const std::pair<const char*, const char*> OLD_WORDS[] = {
    {"space_down", "key Space"}, {"space_up", "keyup Space"}, {"up_down", "key Up"}, {"up_up", "keyup Up"},
    {"mouse_down", "down left"}, {"mouse_up", "up left"},     {"escape", "key Escape"},
};

std::optional<Keycode> key_from_name(const std::string& name) {
    for (const auto& [n, k] : KEY_NAMES)
        if (name == n) return k;
    // A capital letter gives the same key as the small one: "A" and "a" are both 97. Shift is a
    // separate step in a script.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<Keycode>(c);
    }
    // "#97" names a key by its code. A bare "#" falls through to no key, and the upper bound is
    // checked before the cast to Keycode.
    if (name.size() > 1 && name[0] == '#') {
        auto v = parse_whole_number(name.substr(1));
        if (v && *v >= 0 && *v <= 0x7fffffff) return static_cast<Keycode>(*v);
    }
    return std::nullopt;
}

// The inverse of key_from_name: the table comes first, then letters and digits as themselves, then
// "#" and the code, so a key without a name can still be written and read back.
std::string key_name(Keycode k) {
    for (const auto& [n, code] : KEY_NAMES)
        if (code == k) return n;
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
    return "#" + std::to_string(k);
}

std::optional<int> button_from_name(const std::string& name) {
    if (name == "left") return 1;
    if (name == "middle") return 2;
    if (name == "right") return 3;
    return std::nullopt;
}

std::string button_name(int b) {
    switch (b) {
    case 1: return "left";
    case 2: return "middle";
    case 3: return "right";
    default: return "";
    }
}

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes escape_script_text, and also takes the shorter \t, \n and \r, which that function does
// not write. An unknown escape or one cut short fails the whole text.
std::optional<std::string> unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // Both digits must be there: in "\x41" i is 1 and the size 4, so digits 2 and 3 are
            // read as 4 * 16 + 1 = 65, "A".
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

}  // namespace

// The whole text must be the number: "12a", " 5" and "+5" give nothing, and neither does a number
// too large for long long.
std::optional<long long> parse_whole_number(const std::string& text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::string escape_script_text(const std::string& text) {
    static const char* DIGITS = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up do not count as control characters where char is
        // signed; UTF-8 text passes through unchanged.
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') out += "\\s";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c == 0x7f) {
            // Control characters become two hex digits, a tab \x09. A raw newline would end the
            // script line, and parse_event_script drops a carriage return at a line's end.
            out += "\\x";
            out += DIGITS[c >> 4];
            out += DIGITS[c & 15];
        } else out += ch;
    }
    return out;
}

// Reads one step from the words after the frame number. On failure it returns nothing and why
// holds the reason, without a line number, which parse_event_script puts in front.
std::optional<ScriptStep> parse_script_step(const std::string& words, std::string& why) {
    std::istringstream in(words);
    std::string verb;
    in >> verb;
    std::vector<std::string> args;
    if (verb == "text") {
        // The rest of the line after one space, so escapes carry every byte.
        std::size_t at = words.find("text") + 4;
        // Only the one separator after the verb is dropped, so "text  a" types a space and an "a".
        // A bare "text" gives an empty text.
        std::string rest = at < words.size() ? words.substr(at + 1) : std::string();
        auto text = unescape(rest);
        if (!text) {
            why = "a text with a broken escape";
            return std::nullopt;
        }
        ScriptStep s;
        s.kind = ScriptStep::Kind::Text;
        s.text = *text;
        return s;
    }
    for (std::string w; in >> w;) args.push_back(w);
    auto want = [&](std::size_t n) {
        if (args.size() == n) return true;
        why = "'" + verb + "' takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };
    for (const auto& [old, words_now] : OLD_WORDS) {
        if (verb != old) continue;
        if (!want(0)) return std::nullopt;
        // The replacement starts with a current verb, never another old word, so this goes one
        // level deep.
        return parse_script_step(words_now, why);
    }
    ScriptStep s;
    if (verb == "move") {
        if (!want(2)) return std::nullopt;
        auto x = parse_whole_number(args[0]), y = parse_whole_number(args[1]);
        // The bounds are checked on the long long, before the casts to int below.
        if (!x || !y || *x < -100000 || *x > 100000 || *y < -100000 || *y > 100000) {
            why = "'move' takes two whole numbers";
            return std::nullopt;
        }
        s.event = Event::motion(static_cast<int>(*x), static_cast<int>(*y));
        return s;
    }
    if (verb == "down" || verb == "up") {
        if (!want(1)) return std::nullopt;
        auto b = button_from_name(args[0]);
        if (!b) {
            why = "a button is left, middle or right";
            return std::nullopt;
        }
        // The position is a placeholder: replay_frame puts in the pointer's place at that moment.
        s.event = verb == "down" ? Event::mouse_down(0, 0, *b) : Event::mouse_up(0, 0, *b);
        return s;
    }
    if (verb == "wheel") {
        if (!want(1)) return std::nullopt;
        auto y = parse_whole_number(args[0]);
        if (!y || *y < -1000 || *y > 1000) {
            why = "'wheel' takes a whole number of steps";
            return std::nullopt;
        }
        s.event = Event::wheel(static_cast<int>(*y));
        return s;
    }
    if (verb == "key" || verb == "keyup") {
        if (!want(1)) return std::nullopt;
        auto k = key_from_name(args[0]);
        if (!k) {
            why = "unknown key '" + escape_script_text(args[0]) + "'";
            return std::nullopt;
        }
        s.event = verb == "key" ? Event::key_down(*k) : Event::key_up(*k);
        return s;
    }
    if (verb == "hold" || verb == "release") {
        if (!want(1)) return std::nullopt;
        if (args[0] != "ctrl" && args[0] != "shift") {
            why = "a modifier is ctrl or shift";
            return std::nullopt;
        }
        s.kind = ScriptStep::Kind::Modifier;
        s.ctrl = args[0] == "ctrl";
        s.down = verb == "hold";
        return s;
    }
    if (verb == "quit") {
        if (!want(0)) return std::nullopt;
        s.event = Event::quit();
        return s;
    }
    why = "unknown event '" + escape_script_text(verb) + "'";
    return std::nullopt;
}

// Stops at the first bad line and returns no script, with error as "LINE: reason". Blank and
// comment lines are counted too, so the number matches the one an editor shows.
std::optional<EventScript> parse_event_script(const std::string& text, std::string& error) {
    EventScript script;
    std::istringstream in(text);
    std::string line;
    long long number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF line ending, which would otherwise become
        // part of a text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::size_t end = line.find_first_of(" \t", start);
        std::string frame_text = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto frame = parse_whole_number(frame_text);
        std::string why;
        if (!frame || *frame < 1 || *frame > MAX_SCRIPT_FRAME) {
            error = std::to_string(number) + ": expected 'FRAME EVENT' with a frame from 1 to " +
                    std::to_string(MAX_SCRIPT_FRAME);
            return std::nullopt;
        }
        std::size_t words = end == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", end);
        // For "  12 key Space" start is 2, end is 4 and words is 5, so the frame is 12 and the
        // rest "key Space". Trailing blanks stay, since they may belong to a text.
        std::string rest = words == std::string::npos ? std::string() : line.substr(words);
        auto step = parse_script_step(rest, why);
        if (!step) {
            error = std::to_string(number) + ": " + (rest.empty() ? "no event" : why);
            return std::nullopt;
        }
        // Steps of the same frame keep their order in the file, which replay_frame relies on.
        script.frames[*frame].push_back(*step);
    }
    return script;
}

// Plays the steps in order against state, which the caller keeps between frames. A modifier step
// changes state but adds no event.
std::vector<Event> replay_frame(const std::vector<ScriptStep>& steps, ReplayState& state) {
    std::vector<Event> batch;
    for (const ScriptStep& s : steps) {
        switch (s.kind) {
        case ScriptStep::Kind::Text:
            add_typed_text(batch, s.text);
            break;
        case ScriptStep::Kind::Modifier:
            (s.ctrl ? state.mods.ctrl : state.mods.shift) = s.down;
            break;
        case ScriptStep::Kind::Event: {
            Event e = s.event;
            switch (e.type) {
            case EventType::MouseMotion:
                // The pointer moves here for the steps that follow: after "move 10 20", "down
                // left" presses at 10, 20. Later motions then carry held_left until the button
                // goes up.
                state.pointer = {e.x, e.y};
                e.held_left = state.held.left;
                e.held_middle = state.held.middle;
                e.held_right = state.held.right;
                break;
            case EventType::MouseDown:
            case EventType::MouseUp: {
                const bool down = e.type == EventType::MouseDown;
                e.x = state.pointer.x;
                e.y = state.pointer.y;
                if (e.button == 1) state.held.left = down;
                if (e.button == 2) state.held.middle = down;
                if (e.button == 3) state.held.right = down;
                break;
            }
            case EventType::MouseWheel:
                e.x = state.pointer.x;
                e.y = state.pointer.y;
                break;
            default:
                break;
            }
            batch.push_back(e);
            break;
        }
        }
    }
    return batch;
}

// The inverse of parse_script_step. Positions of buttons and the wheel, and the held flags of a
// motion, are left out, because replay_frame fills them in from its state.
std::string step_words(const ScriptStep& s) {
    switch (s.kind) {
    case ScriptStep::Kind::Text: return "text " + escape_script_text(s.text);
    case ScriptStep::Kind::Modifier: return std::string(s.down ? "hold " : "release ") + (s.ctrl ? "ctrl" : "shift");
    case ScriptStep::Kind::Event: break;
    }
    const Event& e = s.event;
    switch (e.type) {
    case EventType::Quit: return "quit";
    case EventType::KeyDown: return "key " + key_name(e.key);
    case EventType::KeyUp: return "keyup " + key_name(e.key);
    case EventType::MouseDown: return "down " + button_name(e.button);
    case EventType::MouseUp: return "up " + button_name(e.button);
    case EventType::MouseMotion: return "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case EventType::MouseWheel: return "wheel " + std::to_string(e.wheel_y);
    }
    return "";
}

std::string script_line(const ScriptedEvent& e) { return std::to_string(e.frame) + " " + step_words(e.step) + "\n"; }

// Needs events sorted by frame, and next kept by the caller between calls. With frames 2, 5, 5, 9
// and next at 0, asking for frame 5 passes over 2, takes both 5s and leaves next at 3. Text and
// modifier steps are passed over as well.
std::vector<Event> frame_events(const std::vector<ScriptedEvent>& events, std::size_t& next, long long frame) {
    std::vector<Event> batch;
    for (; next < events.size() && events[next].frame <= frame; ++next)
        if (events[next].frame == frame && events[next].step.kind == ScriptStep::Kind::Event)
            batch.push_back(events[next].step.event);
    return batch;
}

void EventRecorder::line(long long frame, const ScriptStep& step) {
    std::fputs(script_line({frame, step}).c_str(), out_);
}

void EventRecorder::record(long long frame, const std::vector<Event>& batch, Modifiers mods) {
    // A modifier change in a frame without events is not lost: mods_ keeps the old value, so the
    // next batch with events writes it.
    if (batch.empty()) return;
    const auto modifier = [&](bool ctrl, bool down) {
        ScriptStep step;
        step.kind = ScriptStep::Kind::Modifier;
        step.ctrl = ctrl;
        step.down = down;
        line(frame, step);
    };
    // Modifiers are written ahead of the batch's events, and only when they differ from the last
    // ones written.
    if (mods.ctrl != mods_.ctrl) modifier(true, mods.ctrl);
    if (mods.shift != mods_.shift) modifier(false, mods.shift);
    mods_ = mods;
    for (const Event& e : batch) {
        ScriptStep step;
        step.event = e;
        switch (e.type) {
        case EventType::KeyDown:
            // Text that came without a press of its own is replayed on a
            // press of the unknown key, "#0", so it never joins another press.
            line(frame, step);
            if (!e.text.empty()) {
                ScriptStep typed;
                typed.kind = ScriptStep::Kind::Text;
                typed.text = e.text;
                line(frame, typed);
            }
            break;
        case EventType::MouseDown:
        case EventType::MouseUp:
            // A button without a name would give a line that parse_event_script refuses, and with
            // it the whole script.
            if (button_name(e.button).empty()) break;
            // Buttons act at the pointer when replayed.
            if (Point{e.x, e.y} != pointer_) {
                ScriptStep move;
                move.event = Event::motion(e.x, e.y);
                line(frame, move);
                pointer_ = {e.x, e.y};
            }
            line(frame, step);
            break;
        case EventType::MouseMotion:
            pointer_ = {e.x, e.y};
            line(frame, step);
            break;
        default:
            line(frame, step);
            break;
        }
    }
    std::fflush(out_);
}
