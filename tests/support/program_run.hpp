#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "script/event_script.hpp"
#include "media/color.hpp"
#include "media/rect.hpp"
#include "program/headless_program.hpp"
#include "support/file_helpers.hpp"
#include "support/pixels.hpp"
#include "support/temp_dir.hpp"

// Driving the whole program in tests as a user drives it: a program folder
// in a temporary directory, the program started on it (on its title screen
// unless the test stores another), and input handed over frame by frame,
// either as steps (the lines of a `zandrilo-tool drive` script: the pointer
// and buttons follow them) or as whole scripts; then probes of what the
// screen shows.
namespace program_run {

using Steps = std::vector<ScriptStep>;

// The step builders only describe input; a step made and dropped does
// nothing, which the compiler reports.

[[nodiscard]] inline ScriptStep event(Event e) {
    ScriptStep s;
    s.event = std::move(e);
    return s;
}
[[nodiscard]] inline ScriptStep move(int x, int y) { return event(Event::motion(x, y)); }
[[nodiscard]] inline ScriptStep press() { return event(Event::mouse_down(0, 0, 1)); }
[[nodiscard]] inline ScriptStep release() { return event(Event::mouse_up(0, 0, 1)); }
[[nodiscard]] inline ScriptStep key(Keycode k) { return event(Event::key_down(k)); }
[[nodiscard]] inline ScriptStep wheel(int y) { return event(Event::wheel(y)); }
[[nodiscard]] inline Steps click(int x, int y) { return {move(x, y), press(), release()}; }
inline Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The checkout the tests were built from.
inline std::filesystem::path source_dir() {
    const char* source = std::getenv("ZANDRILO_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    return source ? std::filesystem::path(source) : std::filesystem::path(".");
}

// Whether img, a text drawn by anchor at (x, y) in colour, shows on screen:
// every fully opaque pixel of it is there as it is, and where it is fully
// transparent the screen is not colour, so another text does not pass.
inline ::testing::AssertionResult shows_picture(const Surface& screen, const Surface& img, Color colour, int x, int y,
                                                Anchor anchor) {
    if (!img) return ::testing::AssertionFailure() << "nothing to compare: the text renders empty";
    Rect r = img.rect().placed(anchor, x, y);
    int opaque = 0;
    for (int py = 0; py < img.height(); ++py) {
        for (int px = 0; px < img.width(); ++px) {
            std::uint8_t a = img.get_at(px, py).a;
            if (a != 0 && a != 255) continue;
            Color shown = screen.get_at(r.x + px, r.y + py);
            if (a == 255) ++opaque;
            if (a == 255 ? !same_rgb(shown, img.get_at(px, py)) : same_rgb(shown, colour)) {
                return ::testing::AssertionFailure() << "pixel (" << r.x + px << ", " << r.y + py << ") differs";
            }
        }
    }
    if (opaque == 0) return ::testing::AssertionFailure() << "the text has no opaque pixel";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult shows_sys_text(HeadlessProgram& p, const std::string& text, int size, Color colour,
                                                 int x, int y, Anchor anchor = Anchor::Center) {
    return shows_picture(p.screen, p.system_font.render(text, size, colour), colour, x, y, anchor);
}

inline ::testing::AssertionResult shows_bitmap_text(HeadlessProgram& p, const std::string& text, int size,
                                                    Color colour, int x, int y, Anchor anchor = Anchor::Center) {
    return shows_picture(p.screen, p.font.render_surf(text, size, colour), colour, x, y, anchor);
}

// Whether some pixel of r is exactly colour.
inline bool any_pixel(const Surface& screen, Rect r, Color colour) {
    for (int y = r.y; y < r.bottom(); ++y) {
        for (int x = r.x; x < r.right(); ++x) {
            if (same_rgb(screen.get_at(x, y), colour)) return true;
        }
    }
    return false;
}

}  // namespace program_run

// The fixture: the program folder `dir` with an empty levels folder
// (`levels`), the program on it and the frames.
class ProgramRun : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path levels = dir / "levels";

    ProgramRun() { std::filesystem::create_directories(levels); }

    // The glyph pictures of the checkout, so that texts have ink to probe.
    void use_shipped_font() {
        std::filesystem::create_directories(dir / "assets");
        std::filesystem::copy(program_run::source_dir() / "assets" / "font", dir / "assets" / "font",
                              std::filesystem::copy_options::recursive);
    }

    void write_level(const std::string& name, const std::string& text) {
        program_run::write_file(levels / name, text);
    }

    // The program, started on the folder as it is now on first use.
    HeadlessProgram& program() {
        if (!program_) start();
        return *program_;
    }
    // Starts the program (again, as a user starting it again would, once
    // the old one is gone).
    HeadlessProgram& start() {
        program_.reset();
        program_ = std::make_unique<HeadlessProgram>(dir.path());
        return *program_;
    }
    App& app() { return program().app; }
    Surface& screen() { return program().screen; }

    template <class T>
    T* scene_as() {
        return dynamic_cast<T*>(app().scene.get());
    }

    // One frame of steps; false when they closed the window.
    bool frame(const program_run::Steps& steps = {}) { return program().frame(steps); }

    // Script frames 1, 2, ... as the next frames; false when it closed the window.
    bool run(const std::string& script) {
        std::string error;
        auto parsed = parse_event_script(script, error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed) return true;
        for (long long f = 1; f <= parsed->last_frame(); ++f) {
            auto it = parsed->frames.find(f);
            if (!frame(it == parsed->frames.end() ? program_run::Steps{} : it->second)) return false;
        }
        return true;
    }

    // One frame of whole events, with the pointer put at (x, y) first: for
    // input no pointer could give, such as buttons pressed at two places in
    // one frame.
    void frame_at(int x, int y, std::vector<Event> batch) {
        program().input.pointer = Point{x, y};
        program().platform.pointer_pos = Point{x, y};
        program().frame(batch);
    }
    Point pointer() { return program().input.pointer; }

    // Frames of one action each, as steps.
    void move_to(int x, int y) { frame({program_run::move(x, y)}); }
    void click_at(int x, int y) { frame(program_run::click(x, y)); }
    void press_key(Keycode k, std::string text = {}) {
        frame({program_run::event(Event::key_down(k, std::move(text))), program_run::event(Event::key_up(k))});
    }
    void type_text(const std::string& text) { frame({program_run::event(Event::key_down(keys::UNKNOWN, text))}); }
    void turn_wheel(int y) { frame({program_run::wheel(y)}); }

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
