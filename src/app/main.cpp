// Zandrilo: start-up in the order that lets every resource load.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/app.hpp"
#include "app/event_script.hpp"
#include "app/first_scene.hpp"
#include "content/sprites.hpp"
#include "content/world.hpp"
#include "media/system_font.hpp"
#include "media/window.hpp"
#include "text/bitmap_font.hpp"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int main(int argc, char** argv) {
    // The one option: --record FILE writes the session for 'zandrilo-tool drive'.
    std::unique_ptr<std::FILE, FileCloser> record_file;
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0) {
        record_file.reset(std::fopen(argv[2], "w"));
        if (!record_file) {
            std::fprintf(stderr, "zandrilo: cannot write %s\n", argv[2]);
            return 2;
        }
    } else if (argc != 1) {
        std::fputs("usage: zandrilo [--record FILE]\n", stderr);
        return 2;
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
    Paths paths = Paths::from_base(executable_dir());
    BitmapFont bfont(paths.font_dir());
    SystemFont system_font;
    SdlPlatform platform;
    Resources resources{paths, platform, bfont, system_font, build_palette_imgs(paths), build_icon_imgs(paths)};
    App app(resources, make_first_scene);
    if (!record_file) app.run(window, clock);
    EventRecorder recorder(record_file.get());
    app.run(window, clock, [&](long long frame, const std::vector<Event>& batch) {
        recorder.record(frame, batch, platform.modifiers());
    });
}
