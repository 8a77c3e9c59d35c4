// Zandrilo: start-up in the order that lets every resource load.
#include <cstdio>

#include "app/app.hpp"
#include "app/first_scene.hpp"
#include "content/sprites.hpp"
#include "content/world.hpp"
#include "media/system_font.hpp"
#include "media/window.hpp"
#include "text/bitmap_font.hpp"

int main() {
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
    app.run(window, clock);
}
