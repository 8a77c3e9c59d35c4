#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program/headless_program.hpp"
#include "media/color.hpp"
#include "media/rect.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

// The whole program from a fresh base folder, driven event by event as a user
// drives it: the levels folder is set up first, the program started on its
// title screen when the test first needs it.
class MenuRun : public ::testing::Test {
protected:
    TempDir base;
    std::filesystem::path levels = base / "levels";

    MenuRun() { std::filesystem::create_directories(levels); }

    // The glyph pictures of the checkout, so that texts have ink to probe.
    void use_shipped_font() {
        const char* src = std::getenv("ZANDRILO_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        std::filesystem::create_directories(base / "assets");
        std::filesystem::create_directory_symlink(std::filesystem::path(src) / "assets" / "font",
                                                  base / "assets" / "font");
    }

    void write_level(const std::string& name, const std::string& text) {
        std::ofstream(levels / name, std::ios::binary) << text;
    }

    HeadlessProgram& program() {
        if (!program_) program_ = std::make_unique<HeadlessProgram>(base.path());
        return *program_;
    }
    App& app() { return program().app; }
    Surface& screen() { return program().screen; }

    template <class T>
    T* scene_as() {
        return dynamic_cast<T*>(app().scene.get());
    }

    // One frame with the pointer at (x, y) and the given events.
    void frame_at(int x, int y, std::vector<Event> batch = {}) {
        program().platform.pointer_pos = Point{x, y};
        program().frame(batch);
    }
    void frame() { frame_at(pointer().x, pointer().y); }
    Point pointer() { return program().platform.pointer_pos; }

    void move(int x, int y) { frame_at(x, y, {Event::motion(x, y)}); }
    void click(int x, int y) { frame_at(x, y, {Event::mouse_down(x, y), Event::mouse_up(x, y)}); }
    void key(Keycode k, std::string text = {}) {
        frame_at(pointer().x, pointer().y, {Event::key_down(k, std::move(text)), Event::key_up(k)});
    }
    void type(const std::string& text) { frame_at(pointer().x, pointer().y, {Event::key_down(keys::UNKNOWN, text)}); }
    void wheel(int y) { frame_at(pointer().x, pointer().y, {Event::wheel(y)}); }

    // Pixels in r within tolerance of c on every channel.
    int count_near(Rect r, Color c, int tolerance = 12) {
        int n = 0;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x) {
                const Color p = screen().get_at(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }

private:
    std::unique_ptr<HeadlessProgram> program_;
};
