#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/headless_program.hpp"
#include "media/system_font.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"
#include "text/bitmap_font.hpp"

// Driving the choice screens through the whole program: a program folder in
// a temporary directory, scripted input and probes of what the screen shows.
namespace choices {

using Steps = std::vector<ScriptStep>;

inline ScriptStep event(Event e) {
    ScriptStep s;
    s.event = std::move(e);
    return s;
}
inline ScriptStep move(int x, int y) { return event(Event::motion(x, y)); }
inline ScriptStep press() { return event(Event::mouse_down(0, 0, 1)); }
inline ScriptStep release() { return event(Event::mouse_up(0, 0, 1)); }
inline ScriptStep key(Keycode k) { return event(Event::key_down(k)); }
inline ScriptStep wheel(int y) { return event(Event::wheel(y)); }
inline Steps click(int x, int y) { return {move(x, y), press(), release()}; }
inline Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The shipped glyph pictures, so that bitmap text shows.
inline void copy_shipped_font(const std::filesystem::path& base) {
    const char* source = std::getenv("ZANDRILO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::create_directories(base / "assets");
    std::filesystem::copy(std::filesystem::path(source) / "assets" / "font", base / "assets" / "font",
                          std::filesystem::copy_options::recursive);
}

inline bool same_rgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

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

}  // namespace choices
