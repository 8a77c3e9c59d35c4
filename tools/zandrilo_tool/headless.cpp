#include "headless.hpp"

#include <cstdio>

#include "content/sprites.hpp"
#include "media/window.hpp"
#include "playtest/sim/play_control.hpp"
#include "storage/json_text.hpp"

namespace {

// Where control goes back to: a scene that draws nothing.
class ReturnTarget : public Scene {};

}  // namespace

Script play_events(const EventScript& script) {
    Script events;
    ReplayState state;
    for (const auto& [frame, steps] : script.frames) {
        for (Event& e : replay_frame(steps, state))
            if (play_control(e)) events[frame].push_back(std::move(e));
    }
    return events;
}

std::optional<Script> read_script(const std::string& command, const std::string& path) {
    const auto text = read_text_file(path);
    if (!text) {
        std::fprintf(stderr, "zandrilo-tool %s: cannot read %s\n", command.c_str(), path.c_str());
        return std::nullopt;
    }
    std::string error;
    const auto script = parse_event_script(*text, error);
    if (!script) {
        std::fprintf(stderr, "zandrilo-tool %s: %s:%s\n", command.c_str(), path.c_str(), error.c_str());
        return std::nullopt;
    }
    return play_events(*script);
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
