#include "program/headless_program.hpp"

#include "program/first_scene.hpp"
#include "content/world.hpp"

HeadlessProgram::HeadlessProgram(const std::filesystem::path& base) : HeadlessProgram(Paths::from_base(base)) {}

HeadlessProgram::HeadlessProgram(const Paths& folders)
    : paths(folders),
      font(paths.font_dir()),
      res{paths, platform, font, system_font, build_palette_imgs(paths), build_icon_imgs(paths)},
      app(res, make_first_scene, &program_screens()),
      screen(Surface::create_opaque(WIDTH, HEIGHT)) {}

bool HeadlessProgram::frame(const std::vector<Event>& batch) {
    ++frames_run;
    if (app.handle_events(batch) == App::FrameEnd::Quit) return false;
    app.update();
    app.draw(screen);
    return true;
}

bool HeadlessProgram::frame(const std::vector<ScriptStep>& steps) {
    std::vector<Event> batch = replay_frame(steps, input);
    platform.pointer_pos = input.pointer;
    platform.held = input.held;
    platform.mods = input.mods;
    return frame(batch);
}
