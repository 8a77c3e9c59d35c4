/*
 * Runs the program's App without a window, one frame at a time. Construction settles the paths
 * first, because the font and the pictures are loaded from them, and then starts the App on the
 * chosen scene. A scripted frame becomes a batch of events plus pointer, button and modifier
 * state, and then goes the way of a plain batch: events, update, draw.
 */
#include "program/headless_program.hpp"

#include <utility>

#include "content/world.hpp"

namespace {

Paths with_settings(Paths paths, const std::optional<std::filesystem::path>& settings_file) {
    if (settings_file) paths.settings = *settings_file;
    return paths;
}

SpriteMap palette_pictures(const Paths& paths, bool wanted) { return wanted ? build_palette_imgs(paths) : SpriteMap{}; }

SpriteMap icon_pictures(const Paths& paths, bool wanted) { return wanted ? build_icon_imgs(paths) : SpriteMap{}; }

}  // namespace

HeadlessProgram::HeadlessProgram(const std::filesystem::path& base, HeadlessOptions options)
    : HeadlessProgram(Paths::from_base(base), std::move(options)) {}

HeadlessProgram::HeadlessProgram(const Paths& folders, HeadlessOptions options)
    : paths(with_settings(folders, options.settings_file)),
      font(paths.font_dir()),
      res{paths,
          platform,
          font,
          system_font,
          palette_pictures(paths, options.pictures),
          icon_pictures(paths, options.pictures)},
      app(res, options.first_scene, &program_screens()),
      screen(Surface::create_opaque(WIDTH, HEIGHT)) {}

bool HeadlessProgram::step(const std::vector<Event>& batch) {
    // Counted before the batch is handled, so the frame that quits counts too.
    ++frames_run;
    if (app.handle_events(batch) == App::FrameEnd::Quit) return false;
    app.update();
    return true;
}

void HeadlessProgram::paint() { app.draw(screen); }

bool HeadlessProgram::frame(const std::vector<Event>& batch) {
    if (!step(batch)) return false;
    paint();
    return true;
}

bool HeadlessProgram::frame(const std::vector<ScriptStep>& steps) {
    std::vector<Event> batch = replay_frame(steps, input);
    // The platform takes the state left by the frame's last step before the App sees the batch.
    platform.pointer_pos = input.pointer;
    platform.held = input.held;
    platform.mods = input.mods;
    return frame(batch);
}
