#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.hpp"
#include "content/world.hpp"
#include "media/color.hpp"
#include "media/draw.hpp"
#include "media/test_pictures.hpp"
#include "playtest/playtest.hpp"
#include "playtest/sim/real_math.hpp"
#include "support/app_fixture.hpp"

// A program folder with pictures of plain colours, so that every layer of a
// play-test frame can be told apart by its colour, and a play-test on it.

namespace draw_support {

constexpr Color BG{10, 60, 10, 255};
// The left quarter of floor.png, the tile: a mark down its first 10 columns,
// then a top half and a bottom half, so both scrolling and flipping show.
constexpr Color FLOOR_MARK{250, 240, 0, 255};
constexpr Color FLOOR_TOP{0, 0, 200, 255};
constexpr Color FLOOR_BOTTOM{200, 0, 200, 255};
constexpr Color CUBE{255, 128, 0, 255};
constexpr Color SHIP{0, 160, 160, 255};
constexpr Color BALL{160, 0, 80, 255};
constexpr Color WAVE{60, 90, 250, 255};
constexpr Color WAVE_NOSE{250, 250, 250, 255};  // the wave's right half: where it points
constexpr Color BLOCK{0, 220, 90, 255};
constexpr Color SPIKE{230, 30, 120, 255};
constexpr Color PAD{240, 200, 140, 255};
constexpr Color PORTAL{120, 40, 250, 255};
constexpr Color ORB{250, 250, 120, 255};

constexpr Color WALL{100, 200, 255, 255};
constexpr Color DEATH{220, 50, 50, 255};
constexpr Color DONE{100, 200, 255, 255};
constexpr Color PARTICLE{255, 100, 100, 255};

inline const char* const HINT = "ESC — back to editor  ·  Space/Click — jump";

// What a blit of a picture of colour c at alpha a gives over `under`: how
// pictures themselves (the background, sprites) are drawn.
inline Color blitted(Color under, Color c, int a) {
    Surface target = Surface::create_opaque(1, 1);
    target.fill(under);
    Surface layer = Surface::create(1, 1);
    layer.fill(c.with_alpha(a));
    target.blit(layer, 0, 0);
    Color out = target.get_at(0, 0);
    out.a = 255;
    return out;
}

// The pixel with an opaque alpha, whatever the surface keeps in its unused byte.
inline Color rgb(const Surface& s, int x, int y) {
    Color c = s.get_at(x, y);
    c.a = 255;
    return c;
}

inline nlohmann::ordered_json obj(const char* id, int gx, int gy) { return {{"id", id}, {"gx", gx}, {"gy", gy}}; }

// A block far away keeps the end wall out of sight and the run going.
inline nlohmann::ordered_json far_block() { return obj("block", 2000, 2); }

inline LevelData level_of(std::vector<nlohmann::ordered_json> objects) {
    LevelData level = LevelData::from_json(
        {{"name", "T"}, {"objects", nlohmann::ordered_json::array()}, {"settings", {{"speed", 1}}}});
    for (auto& o : objects) level.editable_objects().push_back(o);
    return level;
}

// Writes every picture the play-test loads from the assets folder, and the
// glyphs (plain white blocks, so a text's ink is its layout).
inline void write_assets(const Paths& paths) {
    const auto other = paths.sprites / "editorandgame" / "other";
    std::filesystem::create_directories(other);
    save_png(solid(WIDTH, HEIGHT, BG), other / "bg.png");
    Surface floor = Surface::create(240, 60);
    floor.fill(FLOOR_TOP, Rect{0, 0, 240, 30});
    floor.fill(FLOOR_BOTTOM, Rect{0, 30, 240, 30});
    floor.fill(FLOOR_MARK, Rect{0, 0, 10, 60});
    save_png(floor, other / "floor.png");
    std::filesystem::create_directories(paths.font_dir());
    for (char ch : BitmapFont::CHARS) {
        std::string file = ch == '%' ? "percent.png" : std::string(1, ch) + ".png";
        save_png(solid(40, 86, Color{255, 255, 255, 255}), paths.font_dir() / file);
    }
}

inline SpriteMap icon_sprites() {
    SpriteMap icons;
    icons.emplace("cube7", solid(80, 80, CUBE));
    icons.emplace("ship1", solid(80, 80, SHIP));
    icons.emplace("ball1", solid(80, 80, BALL));
    Surface wave = solid(80, 80, WAVE);
    wave.fill(WAVE_NOSE, Rect{40, 0, 40, 80});
    icons.emplace("wave1", std::move(wave));
    return icons;
}

inline SpriteMap palette_sprites() {
    SpriteMap sprites;
    sprites.emplace("block", solid(60, 60, BLOCK));
    sprites.emplace("spike", solid(60, 60, SPIKE));
    sprites.emplace("yelloworb", solid(60, 60, ORB));
    sprites.emplace("yellowpad", solid(60, 16, PAD));
    sprites.emplace("pinkpad", solid(60, 19, PAD));
    for (const char* portal : {"shipportal", "cubeportal", "ballportal", "waveportal"})
        sprites.emplace(portal, solid(60, 109, PORTAL));
    return sprites;
}

// The program on a program folder of plain pictures with a fake platform, and
// play-tests on documents, returning to a stub editor.
class PlaytestPictures : public testing::Test, protected AppFixture {
protected:
    class EditorStub : public Scene {};

    PlaytestPictures() : AppFixture(write_assets) {
        res.palette_imgs = palette_sprites();
        res.icon_imgs = icon_sprites();
    }

    std::shared_ptr<Playtest> start(LevelData level) {
        document = std::make_shared<LevelData>(std::move(level));
        auto pt = std::make_shared<Playtest>(app, OpenLevel::without_file(document), editor);
        app.scene = pt;
        return pt;
    }

    // One frame up to drawing, as the app runs it.
    void frame(const std::vector<Event>& events = {}) {
        app.handle_events(events);
        app.update();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The rest of the frame: an opaque screen like the window's, cleared to
    // DARK, and the play-test's draw.
    Surface paint(Playtest& pt) {
        Surface screen = Surface::create_opaque(WIDTH, HEIGHT);
        screen.fill(DARK);
        pt.draw(screen);
        return screen;
    }

    void write_settings(const std::string& text) { std::ofstream(paths.settings_file(), std::ios::binary) << text; }

    // Where a text's glyphs land when drawn centred at (cx, cy).
    Rect text_ink(const std::string& text, int size, Color colour, int cx, int cy) {
        Surface laid_out = font.render_surf(text, size, colour);
        Rect placed = laid_out.rect().placed(Anchor::Center, cx, cy);
        return ink_box(laid_out).move(placed.x, placed.y);
    }

    std::shared_ptr<Scene> editor = std::make_shared<EditorStub>();
    LevelDataRef document;
};

// The smallest rectangle of pixels of exactly colour c within area.
inline Rect colour_box(const Surface& s, Color c, Rect area) {
    int l = area.right(), t = area.bottom(), r = area.x - 1, b = area.y - 1;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            if (rgb(s, x, y) == c) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    if (r < area.x) return Rect{};
    return Rect{l, t, r - l + 1, b - t + 1};
}

inline int count_rgb(const Surface& s, Color c) {
    return count_pixels(s, [c](Color p) { return p.r == c.r && p.g == c.g && p.b == c.b; });
}

}  // namespace draw_support
