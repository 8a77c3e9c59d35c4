#pragma once

#include <functional>

#include "app/app.hpp"
#include "program/headless_program.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"
#include "text/bitmap_font.hpp"

// The program on a temporary program folder, with no first screen (tests
// store their own scenes in app.scene) and, unless the test asks, no
// pictures. prepare_folder, when given, writes what the folder holds before
// the program reads it.
struct AppFixture {
    explicit AppFixture(const std::function<void(const Paths&)>& prepare_folder = {}, bool pictures = false)
        : prepared(prepare(prepare_folder)),
          program(dir.path(), options(pictures)) {}

    TempDir dir;
    bool prepared;
    HeadlessProgram program;
    Paths& paths = program.paths;
    FakePlatform& platform = program.platform;
    BitmapFont& font = program.font;
    Resources& res = program.res;
    App& app = program.app;

private:
    static HeadlessOptions options(bool pictures) {
        HeadlessOptions o;
        o.first_scene = {};
        o.pictures = pictures;
        return o;
    }
    bool prepare(const std::function<void(const Paths&)>& prepare_folder) const {
        if (prepare_folder) prepare_folder(Paths::from_base(dir.path()));
        return true;
    }
};
