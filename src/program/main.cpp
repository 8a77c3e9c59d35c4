// Zandrilo: start-up in the order that lets every resource load.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "program/command_line.hpp"
#include "script/event_script.hpp"
#include "program/first_scene.hpp"
#include "program/version.hpp"
#include "content/sprites.hpp"
#include "content/world.hpp"
#include "media/system_font.hpp"
#include "media/window.hpp"
#include "playtest/solver/level_analysis.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/folders/program_folders.hpp"
#include "text/bitmap_font.hpp"

int main(int argc, char** argv) {
    const CommandLine cl = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (cl.action) {
    case CommandLine::Action::Help:
        std::fputs(PROGRAM_HELP, stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("zandrilo %s\n", program_version());
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "zandrilo: %s\nTry 'zandrilo --help'.\n", cl.error.c_str());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    std::error_code ec;
    if (cl.base && !std::filesystem::is_directory(*cl.base, ec)) {
        std::fprintf(stderr, "zandrilo: --base %s is not a folder\n", cl.base->c_str());
        return 2;
    }
    const ProgramFolders folders =
        cl.base ? folders_in(std::filesystem::absolute(*cl.base, ec))
                : locate_program_folders(executable_dir(), UserEnvironment::of_this_process());
    if (!folders.error.empty()) {
        std::fprintf(stderr, "zandrilo: %s\n", folders.error.c_str());
        return 1;
    }
    // Without its levels folder the program still runs: the list shows no
    // levels and a level that cannot be made says so on screen.
    if (std::string problem = prepare_user_folder(folders); !problem.empty())
        std::fprintf(stderr, "zandrilo: %s\n", problem.c_str());
    // LEVEL opens that file; --from finds its moment before the window opens,
    // since the search can take a while and may find no such moment.
    std::optional<LevelToOpen> level;
    if (cl.level) {
        level = LevelToOpen{*cl.level, cl.playtest, std::nullopt};
        const LevelDataRef data = cl.from ? load_level(level->path) : nullptr;
        level->document = data;
        if (data && data->file_state().state == LevelFileState::State::Readable) {
            ColumnLeadIn start = start_before_column(*data, *cl.from);
            std::fprintf(stderr, "zandrilo: %s\n", lead_in_text(start, *cl.from).c_str());
            level->start = std::move(start.sim);
        }
    }
    // --record FILE writes the session for 'zandrilo-tool drive'. The file
    // stays open to the end: the program ends with _Exit, which runs no
    // destructor, so the recorder flushes every batch as it writes it.
    std::FILE* record_file = nullptr;
    if (cl.record) {
        record_file = std::fopen(cl.record->c_str(), "w");
        if (!record_file) {
            std::fprintf(stderr, "zandrilo: cannot write %s\n", cl.record->c_str());
            return 2;
        }
    }
    // A part of the media layer that fails (audio without a sound card) does
    // not stop start-up.
    MediaSystem media;
    // Pictures load in the window's format, so nothing loads before it exists.
    Window window(WIDTH, HEIGHT, "Zandrilo");
    if (!window) {
        std::fputs("zandrilo: cannot open the window\n", stderr);
        return 1;
    }
    FrameClock clock(FPS);
    const Paths& paths = folders.paths;
    BitmapFont bfont(paths.font_dir());
    SystemFont system_font;
    SdlPlatform platform(window);
    Resources resources{paths, platform, bfont, system_font, build_palette_imgs(paths), build_icon_imgs(paths)};
    const SceneFactory first_scene =
        level ? SceneFactory([&level](App& a) { return open_level_file(a, *level); }) : SceneFactory(make_first_scene);
    App app(resources, first_scene, &program_screens());
    if (!record_file) app.run(window, clock);
    EventRecorder recorder(record_file);
    app.run(window, clock, [&](long long frame, const std::vector<Event>& batch) {
        recorder.record(frame, batch, platform.modifiers());
    });
}
