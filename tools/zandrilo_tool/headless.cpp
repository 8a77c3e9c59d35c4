/*
 * Turns event scripts into the events a play-test acts on, and runs the program headless on a
 * single level. A script file is read and parsed, then replayed frame by frame, and the result is
 * filtered down to the controls that matter in play. Failures are reported on standard error under
 * the calling command's name and passed on as an empty optional.
 */
#include "headless.hpp"

#include <cstdio>

#include "media/window.hpp"
#include "playtest/sim/play_control.hpp"
#include "storage/files/whole_file_read.hpp"

namespace {

// Where control goes back to: a scene that draws nothing.
class ReturnTarget : public Scene {};

}  // namespace

Script play_events(const EventScript& script) {
    Script events;
    // Shared by all frames, since replaying one frame may depend on what earlier ones left; a
    // fresh state for each frame would lose that.
    ReplayState state;
    for (const auto& [frame, steps] : script.frames) {
        for (Event& e : replay_frame(steps, state)) {
            if (!play_control(e)) continue;
            // Events keep their frame number: if two of three events in frame 12 pass the filter,
            // two entries with frame 12 follow each other.
            ScriptedEvent scripted{frame, {}};
            scripted.step.event = std::move(e);
            events.push_back(std::move(scripted));
        }
    }
    return events;
}

std::optional<EventScript> read_event_script(const std::string& command, const std::string& path) {
    const auto text = read_text_file(path);
    if (!text) {
        std::fprintf(stderr, "zandrilo-tool %s: %s: cannot be read: %s\n", command.c_str(), path.c_str(),
                     why_unreadable(path).c_str());
        return std::nullopt;
    }
    std::string error;
    auto script = parse_event_script(*text, error);
    if (!script) std::fprintf(stderr, "zandrilo-tool %s: %s:%s\n", command.c_str(), path.c_str(), error.c_str());
    return script;
}

std::optional<Script> read_script(const std::string& command, const std::string& path) {
    const auto script = read_event_script(command, path);
    if (!script) return std::nullopt;
    return play_events(*script);
}

ProgramFolders tool_folders() { return locate_program_folders(executable_dir(), UserEnvironment::of_this_process()); }

HeadlessPlaytest::HeadlessPlaytest(const LevelDataRef& level, bool with_pictures,
                                   const std::filesystem::path& settings_file)
    : program(tool_folders().paths,
              {.first_scene =
                   [this, &level](App& app) {
                       // The pointer is both stored and returned, because returned() compares the
                       // current scene with this very object.
                       playtest = std::make_shared<Playtest>(app, OpenLevel::without_file(level),
                                                             std::make_shared<ReturnTarget>());
                       return playtest;
                   },
               .settings_file = settings_file,
               .pictures = with_pictures}) {}
