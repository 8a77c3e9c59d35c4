#pragma once

#include "app/app.hpp"
#include "media/system_font.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"
#include "text/bitmap_font.hpp"

// An App over an empty program folder: no pictures, no glyphs, a fake
// platform. Tests store their own scenes in app.scene.
struct AppFixture {
    TempDir dir;
    Paths paths = Paths::from_base(dir.path());
    FakePlatform platform;
    BitmapFont font{paths.font_dir()};
    SystemFont system_font;
    Resources res{paths, platform, font, system_font, {}, {}};
    App app{res};
};
