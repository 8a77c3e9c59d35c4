#include "headless.hpp"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/world.hpp"
#include "media/color.hpp"
#include "content/sprites.hpp"
#include "media/window.hpp"

namespace {

// Where control goes back to: a scene that draws nothing.
class ReturnTarget : public Scene {};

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

}  // namespace

std::optional<long long> parse_count(const std::string& text) {
    long long n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return n;
}

std::optional<Script> read_script(const std::string& command, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zandrilo-tool %s: cannot read %s\n", command.c_str(), path.c_str());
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
            std::fprintf(stderr, "zandrilo-tool %s: %s:%lld: malformed line: expected 'FRAME EVENT'\n", command.c_str(),
                         path.c_str(), number);
            return std::nullopt;
        }
        script[*frame].push_back(*event);
    }
    return script;
}

ProgramFolders tool_folders() { return locate_program_folders(executable_dir(), UserEnvironment::of_this_process()); }

namespace {

Paths tool_paths(const std::filesystem::path& settings_file) {
    Paths p = tool_folders().paths;
    p.settings = settings_file;
    return p;
}

}  // namespace

HeadlessRun::HeadlessRun(const LevelDataRef& level, bool with_sprites, const std::filesystem::path& settings_file)
    : paths(tool_paths(settings_file)),
      font(paths.font_dir()),
      res{paths,
          platform,
          font,
          system_font,
          with_sprites ? build_palette_imgs(paths) : SpriteMap{},
          with_sprites ? build_icon_imgs(paths) : SpriteMap{}},
      app(res),
      return_target(std::make_shared<ReturnTarget>()),
      playtest(std::make_shared<Playtest>(app, std::filesystem::path(), level, return_target)) {
    app.scene = playtest;
}

void HeadlessRun::frame(const std::vector<Event>& events) {
    app.handle_events(events);
    app.update();
}

void HeadlessRun::paint(Surface& screen) { app.draw(screen); }
