// zandrilo-tool sim: plays a level headless with the real play-test scene and
// prints every frame's state, for replays, checks and level design.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.hpp"
#include "app/constants.hpp"
#include "commands.hpp"
#include "media/system_font.hpp"
#include "media/window.hpp"
#include "playtest/playtest.hpp"
#include "storage/json_text.hpp"
#include "storage/level_file.hpp"
#include "text/bitmap_font.hpp"

namespace {

const char* SIM_HELP =
    "usage: zandrilo-tool sim LEVEL [--input SCRIPT] [--frames N] [--summary]\n"
    "\n"
    "Plays LEVEL frame by frame exactly as the play-test does, without a window,\n"
    "sound or pictures, and prints after each frame one line of JSON:\n"
    "  f, state (running, dead, completed, returned), mode, px, py, vy, angle,\n"
    "  grav, ground, used, cam, ceil ([top, height]), dead_t, done_t, orbs,\n"
    "  portals, trail.\n"
    "The run stops after N frames (default 3600) or when the play-test hands\n"
    "control back (Escape, or the end of the completion animation).\n"
    "\n"
    "SCRIPT holds one event a line, 'FRAME EVENT': the event reaches the\n"
    "play-test before the update of frame FRAME (from 1); events of one frame\n"
    "go in file order. EVENT is space_down, space_up, up_down, up_up,\n"
    "mouse_down, mouse_up (left button) or escape. Blank lines and lines\n"
    "starting with '#' are ignored.\n"
    "\n"
    "--summary prints one line instead: whether and when the level was\n"
    "completed, the number of deaths and the furthest x reached.\n"
    "\n"
    "Exit status: 0 after a run, 2 on a usage error, an unreadable file or a\n"
    "malformed script line.\n";

// A platform with no pointer, no buttons and no sound.
class SilentPlatform : public Platform {
public:
    Point pointer() const override { return {}; }
    MouseButtons buttons() const override { return {}; }
    Modifiers modifiers() const override { return {}; }
    void music_load(const std::filesystem::path&) override {}
    void music_set_volume(double) override {}
    void music_play_looping() override {}
    void music_stop() override {}
};

// Where control goes back to: a scene that does nothing.
class ReturnTarget : public Scene {};

struct Options {
    std::string level;
    std::optional<std::string> script;
    long long frames = 3600;
    bool summary = false;
};

int usage_error(const std::string& message) {
    std::fprintf(stderr, "zandrilo-tool sim: %s\n\n%s", message.c_str(), SIM_HELP);
    return 2;
}

std::optional<long long> parse_count(const std::string& text) {
    long long n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return n;
}

std::optional<Event> parse_event(const std::string& name) {
    // The pointer position of a mouse event plays no part in the play-test.
    if (name == "space_down") return Event::key_down(keys::SPACE, " ");
    if (name == "space_up") return Event::key_up(keys::SPACE);
    if (name == "up_down") return Event::key_down(keys::UP);
    if (name == "up_up") return Event::key_up(keys::UP);
    if (name == "mouse_down") return Event::mouse_down(WIDTH / 2, HEIGHT / 2, 1);
    if (name == "mouse_up") return Event::mouse_up(WIDTH / 2, HEIGHT / 2, 1);
    if (name == "escape") return Event::key_down(keys::ESCAPE);
    return std::nullopt;
}

using Script = std::map<long long, std::vector<Event>>;

// Reads the script; on a malformed line prints it with its number and
// returns nullopt.
std::optional<Script> read_script(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zandrilo-tool sim: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    Script script;
    std::string line;
    long long number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string frame_text, event_text, extra;
        if (!(words >> frame_text)) continue;  // blank
        if (frame_text[0] == '#') continue;
        auto frame = parse_count(frame_text);
        std::optional<Event> event;
        if (words >> event_text) event = parse_event(event_text);
        if (!frame || *frame < 1 || !event || (words >> extra)) {
            std::fprintf(stderr, "zandrilo-tool sim: %s:%lld: malformed line: expected 'FRAME EVENT'\n", path.c_str(),
                         number);
            return std::nullopt;
        }
        script[*frame].push_back(*event);
    }
    return script;
}

const char* state_name(const Playtest& pt, bool returned) {
    if (returned) return "returned";
    if (pt.sim().player.dead) return "dead";
    if (pt.sim().player.completed) return "completed";
    return "running";
}

std::string bool_text(bool b) { return b ? "true" : "false"; }

std::string frame_line(long long f, const Playtest& pt, bool returned) {
    const PlaytestSim& sim = pt.sim();
    const PlayerState& p = sim.player;
    const Rect& ceil = sim.world().ceil_rect();
    std::string s;
    s += "{\"f\":" + std::to_string(f);
    s += ",\"state\":\"" + std::string(state_name(pt, returned)) + "\"";
    s += ",\"mode\":\"" + std::string(mode_id(p.gamemode)) + "\"";
    s += ",\"px\":" + format_real(p.px);
    s += ",\"py\":" + format_real(p.py);
    s += ",\"vy\":" + format_real(p.vy);
    s += ",\"angle\":" + format_real(p.angle);
    s += ",\"grav\":" + bool_text(p.gravity_flipped);
    s += ",\"ground\":" + bool_text(p.on_ground);
    s += ",\"used\":" + bool_text(p.jump_used);
    s += ",\"cam\":" + format_real(sim.cam_x);
    s += ",\"ceil\":[" + std::to_string(ceil.y) + "," + std::to_string(ceil.h) + "]";
    s += ",\"dead_t\":" + std::to_string(p.dead_timer);
    s += ",\"done_t\":" + std::to_string(p.completed_timer);
    s += ",\"orbs\":" + std::to_string(p.orb_used.size());
    s += ",\"portals\":" + std::to_string(p.portal_used.size());
    s += ",\"trail\":" + std::to_string(p.trail.size());
    s += "}";
    return s;
}

// What --summary reports.
struct RunSummary {
    long long frames_run = 0;
    std::optional<long long> completed_at;
    std::optional<long long> returned_at;
    int deaths = 0;
    double furthest_x = 0.0;
    bool was_dead = false;

    void observe(long long f, const Playtest& pt) {
        frames_run = f;
        const PlayerState& p = pt.sim().player;
        if (p.dead && !was_dead) ++deaths;
        was_dead = p.dead;
        // The completion animation's drift is not a place the player reached.
        const bool animating = p.completed && p.completed_timer < COMPLETED_WAIT;
        if (!animating) furthest_x = std::max(furthest_x, p.px);
        if (p.completed && !completed_at) completed_at = f;
    }

    std::string text() const {
        std::string s;
        if (completed_at)
            s = "completed at frame " + std::to_string(*completed_at);
        else if (returned_at)
            s = "left by escape at frame " + std::to_string(*returned_at);
        else
            s = "still running after " + std::to_string(frames_run) + " frames";
        s += "; deaths " + std::to_string(deaths) + "; furthest x " + format_real(furthest_x);
        return s;
    }
};

// The headless program: the resources, the App and a Playtest on the level,
// current as if the editor had just started it.
struct HeadlessRun {
    explicit HeadlessRun(const LevelDataRef& level)
        : paths(Paths::from_base(executable_dir())),
          font(paths.font_dir()),
          res{paths, platform, font, system_font, {}, {}},
          app(res),
          return_target(std::make_shared<ReturnTarget>()),
          playtest(std::make_shared<Playtest>(app, std::filesystem::path(), level, return_target)) {
        app.scene = playtest;
    }

    // One frame as the app's loop runs it, without drawing: each event to the
    // scene current at that moment, then the update of the current scene.
    // Drawing a frame (a picture of it) would follow here with the real draw.
    void frame(const std::vector<Event>& events) {
        for (const Event& e : events) {
            std::shared_ptr<Scene> current = app.scene;
            current->handle_event(e);
        }
        std::shared_ptr<Scene> current = app.scene;
        current->update();
    }

    bool returned() const { return app.scene != playtest; }

    SilentPlatform platform;
    Paths paths;
    BitmapFont font;
    SystemFont system_font;
    Resources res;
    App app;
    std::shared_ptr<Scene> return_target;
    std::shared_ptr<Playtest> playtest;
};

}  // namespace

int cmd_sim(const std::vector<std::string>& args) {
    Options opt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(SIM_HELP, stdout);
            return 0;
        }
        if (a == "--input" || a == "--frames") {
            if (i + 1 >= args.size()) return usage_error(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "--input") {
                opt.script = value;
            } else {
                auto n = parse_count(value);
                if (!n || *n < 0) return usage_error("--frames needs a whole number of frames, not '" + value + "'");
                opt.frames = *n;
            }
        } else if (a == "--summary") {
            opt.summary = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("unknown option '" + a + "'");
        } else if (opt.level.empty()) {
            opt.level = a;
        } else {
            return usage_error("only one LEVEL, please");
        }
    }
    if (opt.level.empty()) return usage_error("no LEVEL given");

    std::error_code ec;
    if (!std::filesystem::is_regular_file(opt.level, ec)) {
        std::fprintf(stderr, "zandrilo-tool sim: cannot read %s\n", opt.level.c_str());
        return 2;
    }
    Script script;
    if (opt.script) {
        auto read = read_script(*opt.script);
        if (!read) return 2;
        script = std::move(*read);
    }

    // As the level list reads it: a file that is not a level plays as the
    // default level.
    LevelDataRef level = load_level(opt.level);
    HeadlessRun run(level);
    RunSummary summary;
    static const std::vector<Event> NO_EVENTS;
    for (long long f = 1; f <= opt.frames; ++f) {
        auto events = script.find(f);
        run.frame(events == script.end() ? NO_EVENTS : events->second);
        const bool returned = run.returned();
        summary.observe(f, *run.playtest);
        if (!opt.summary) std::printf("%s\n", frame_line(f, *run.playtest, returned).c_str());
        if (returned) {
            summary.returned_at = f;
            break;
        }
    }
    if (opt.summary) std::printf("%s\n", summary.text().c_str());
    return std::fflush(stdout) == 0 ? 0 : 2;
}
