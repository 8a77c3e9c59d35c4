/*
 * Paints a level as strips stacked down one picture, with a route's path, presses and deaths drawn
 * over it. The layout comes first: it measures the level and the path, and gives both the
 * picture's size and the mapping from world to picture pixels that all later drawing in the strips
 * goes through. The legend is drawn at the top, then the strips one by one. Within a strip the
 * order of drawing matters, since later marks cover earlier ones: grid, floor, objects, end wall,
 * furthest column, deaths, path and, on top, presses.
 */
#include "route_picture.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

#include "command_options.hpp"
#include "content/sprites.hpp"
#include "content/world.hpp"
#include "media/color.hpp"
#include "media/draw.hpp"
#include "media/image.hpp"
#include "media/pictures.hpp"
#include "media/system_font.hpp"
#include "picture_file.hpp"
#include "content/catalogue.hpp"
#include "playtest/sim/play_world.hpp"
#include "playtest/solver/window_bands.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "storage/level/level_document.hpp"

namespace {

// Half the world's size: a cell is 30 pixels, so a strip of 100 columns is
// 3,000 pixels wide and a long level stays readable and small.
constexpr double SCALE = 0.5;
constexpr int MARGIN = 20;
constexpr int LEGEND_H = 70;
constexpr int STRIP_GAP = 24;
// This is in world pixels, unlike the three sizes above, which are in picture pixels.
constexpr int FLOOR_TOP = FLOOR_GY * CELL;

constexpr Color BACKGROUND{24, 24, 36};
constexpr Color FLOOR_FILL{44, 44, 66};
constexpr Color ROUTE{90, 220, 255};
constexpr Color DEATH{230, 40, 40};
constexpr Color FURTHEST{255, 80, 80};

// A level object as the play-test places it.
struct PlacedObject {
    std::string id;
    int gx;
    int gy;
};

// Objects that read_play_object turns down are left out, and a level without an object list gives
// an empty result.
std::vector<PlacedObject> placed_objects(const LevelData& level) {
    std::vector<PlacedObject> out;
    if (const ObjectList* objects = level.objects())
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (const auto o = read_play_object(*objects, i)) out.push_back({*o->id, o->gx, o->gy});
    return out;
}

// The mapping between the world and the picture. Strips count from 0, and each starts
// ROUTE_STRIP_COLUMNS cells further right in the world than the one above it.
struct Layout {
    double top_wy;     // the world y at the top of every strip
    double bottom_wy;  // and at its bottom
    int strips;
    int strip_h;
    int width;
    int height;
    double world_right;  // the world x the last strip reaches

    // With cells of 60 and 100 columns to a strip, world x 6,060 on strip 1 gives 20 + (6,060 -
    // 6,000) * 0.5 = 50.
    double sx(double wx, int strip) const { return MARGIN + (wx - strip * ROUTE_STRIP_COLUMNS * CELL) * SCALE; }
    double sy(double wy, int strip) const { return LEGEND_H + strip * (strip_h + STRIP_GAP) + (wy - top_wy) * SCALE; }
    Rect strip_rect(int strip) const {
        return Rect{0, LEGEND_H + strip * (strip_h + STRIP_GAP), width, strip_h};
    }
};

// Starts from a smallest view, four cells above the floor and three past the end wall, and widens
// it to take in the objects and the path.
Layout layout_for(const PlayWorld& world, const std::vector<PlacedObject>& objects, const Route& route) {
    double top = FLOOR_TOP - 4 * CELL;
    double right = world.end_wall_x + 3 * CELL;
    for (const PlacedObject& o : objects) {
        top = std::min<double>(top, picture_top_over(o.gy * CELL + CELL, object_picture_height(o.id)));
        right = std::max<double>(right, (o.gx + 1) * CELL);
    }
    for (const Route::Point& p : route.path) {
        top = std::min(top, p.y - CELL);
        right = std::max(right, p.x + CELL);
    }
    // However high a ship flies, a strip stays a sensible height.
    top = std::max<double>(top, FLOOR_TOP - 30 * CELL);
    Layout l;
    // y grows downward, so rounding down moves the top up to a cell's edge and cuts nothing off:
    // with cells of 60, 130 becomes 120.
    l.top_wy = std::floor(top / CELL) * CELL;
    l.bottom_wy = FLOOR_TOP + CELL;
    l.world_right = right;
    const int columns = static_cast<int>(std::ceil(right / CELL));
    // Division rounded up: with 100 columns to a strip, 250 columns give 349 / 100 = 3 strips and
    // 200 give 299 / 100 = 2.
    l.strips = std::max(1, (columns + ROUTE_STRIP_COLUMNS - 1) / ROUTE_STRIP_COLUMNS);
    l.strip_h = static_cast<int>((l.bottom_wy - l.top_wy) * SCALE);
    // A level shorter than one strip makes a narrower picture: 40 columns of 30 pixels give 1,200
    // + 2 * 20 = 1,240.
    l.width = 2 * MARGIN + static_cast<int>(std::min(columns, ROUTE_STRIP_COLUMNS) * CELL * SCALE);
    l.height = LEGEND_H + l.strips * (l.strip_h + STRIP_GAP);
    return l;
}

// x works as a pen: each entry draws at it and moves it right by its own width, so the entries'
// order here is their order in the picture.
void draw_legend(Surface& img, SystemFont& font, const Route& route) {
    int x = MARGIN;
    const int y = 22;
    const auto text = [&](const std::string& s, Color c) {
        // A text that renders to nothing still moves the pen by the gap of 18 pixels.
        const Surface t = font.render(s, 14, c);
        if (t) img.blit(t, x, y - t.height() / 2);
        x += (t ? t.width() : 0) + 18;
    };
    draw_line(img, x, y, x + 30, y, ROUTE, 3);
    x += 38;
    text("the run's path", WHITE);
    text("presses by timing window:", WHITE);
    for (const WindowBand& b : WINDOW_BANDS) {
        draw_circle(img, x + 6, y, 6, b.colour);
        x += 16;
        text(b.label, WHITE);
    }
    draw_circle(img, x + 6, y, 6, UNKNOWN_WINDOW);
    x += 16;
    text("not measured", WHITE);
    blend_fill(img, Rect{x, y - 5, 10, 10}, DEATH.with_alpha(230));
    x += 16;
    text("where searched runs died (stronger: more runs)", WHITE);
    if (route.furthest_column) {
        draw_rect(img, Rect{x, y - 8, 4, 16}, FURTHEST);
        x += 10;
        text("no way through: the furthest column, " + std::to_string(*route.furthest_column), FURTHEST);
    }
    text("columns of " + std::to_string(CELL) + " world pixels, " + std::to_string(ROUTE_STRIP_COLUMNS) +
             " to a strip",
         Color{150, 150, 170});
}

}  // namespace

// Returns what went wrong, or the result of write_png_file, which is empty when the picture was
// written.
std::string write_route_picture(const LevelData& level, const Route& route, const Paths& paths,
                                const std::filesystem::path& file) {
    const PlayWorld world = build_play_world(level);
    const std::vector<PlacedObject> objects = placed_objects(level);
    const Layout l = layout_for(world, objects, route);
    Surface img = Surface::create_opaque(l.width, l.height);
    if (!img) return "the picture would be too large";
    img.fill(DARK);
    SystemFont font;
    draw_legend(img, font, route);

    // The objects' pictures, scaled once an id.
    const SpriteMap sprites = build_palette_imgs(paths);
    // The lambda below hands out pointers into this map. They stay valid while more pictures are
    // added, because a std::map does not move its elements.
    std::map<std::string, Surface, std::less<>> scaled;
    const auto picture = [&](const std::string& id) -> const Surface* {
        if (auto it = scaled.find(id); it != scaled.end()) return &it->second;
        const Surface* sprite = find_sprite(sprites, id);
        if (!sprite) return nullptr;
        // Halving a height of 1 would truncate to 0, so the picture is kept at least one pixel
        // high.
        const int h = std::max(1, static_cast<int>(object_picture_height(id) * SCALE));
        return &scaled.emplace(id, scale_smooth(*sprite, static_cast<int>(CELL * SCALE), h)).first->second;
    };

    // Starting at 1 keeps the divisor log1p(most_deaths) above zero.
    long long most_deaths = 1;
    for (const DeathSpot& d : route.deaths) most_deaths = std::max(most_deaths, d.runs);

    for (int s = 0; s < l.strips; ++s) {
        const Rect r = l.strip_rect(s);
        // The strip shares its pixels with img, so what is drawn here ends up in the picture
        // written at the end.
        Surface strip = img.subsurface(r);
        // Strip coordinates: the subsurface starts at the strip's corner.
        const auto x_of = [&](double wx) { return l.sx(wx, s); };
        // sy counts from the top of the picture, so the strip's own top is taken off: top_wy lands
        // on 0 in each strip. x needs no such step, as strips start at the picture's left edge.
        const auto y_of = [&](double wy) { return l.sy(wy, s) - r.y; };
        const double left_wx = s * ROUTE_STRIP_COLUMNS * CELL;
        // The last strip ends where the world does and may be shorter than the others.
        const double right_wx = std::min(left_wx + ROUTE_STRIP_COLUMNS * CELL, l.world_right);
        strip.fill(BACKGROUND, Rect{MARGIN, 0, static_cast<int>((right_wx - left_wx) * SCALE), r.h});
        // The right edge is included, so a full strip closes with the line that also opens the
        // next one.
        for (double wx = left_wx; wx <= right_wx; wx += CELL) {
            const bool tenth = static_cast<long long>(wx / CELL) % 10 == 0;
            draw_line(strip, x_of(wx), 0, x_of(wx), r.h - 1, tenth ? Color{70, 70, 100} : GRID_C);
            if (tenth) {
                const Surface label = font.render(std::to_string(static_cast<long long>(wx / CELL)), 11, DIM);
                if (label) strip.blit(label, static_cast<int>(x_of(wx)) + 3, 2);
            }
        }
        strip.fill(FLOOR_FILL, Rect{MARGIN, static_cast<int>(y_of(FLOOR_TOP)),
                                    static_cast<int>((right_wx - left_wx) * SCALE), r.h});
        draw_line(strip, MARGIN, y_of(FLOOR_TOP), x_of(right_wx), y_of(FLOOR_TOP), WHITE);

        for (const PlacedObject& o : objects) {
            const double wx = o.gx * CELL;
            if (wx + CELL < left_wx || wx > right_wx) continue;
            if (const Surface* p = picture(o.id)) {
                const double bottom = o.gy * CELL + CELL;
                // The picture is placed from the bottom edge of its cell, as in layout_for, but
                // here in strip pixels and with the scaled height.
                strip.blit(*p, static_cast<int>(x_of(wx)), picture_top_over(static_cast<int>(y_of(bottom)), p->height()));
            }
        }
        if (world.end_wall_x >= left_wx && world.end_wall_x <= right_wx)
            draw_rect(strip, Rect{static_cast<int>(x_of(world.end_wall_x)), 0, 4, r.h}, ACCENT);
        if (route.furthest_column) {
            const double wx = *route.furthest_column * CELL;
            if (wx >= left_wx && wx <= right_wx)
                blend_fill(strip, Rect{static_cast<int>(x_of(wx)), 0, static_cast<int>(CELL * SCALE), r.h},
                           FURTHEST.with_alpha(70));
        }
        for (const DeathSpot& d : route.deaths) {
            if (d.x < left_wx || d.x > right_wx) continue;
            // The logarithm keeps rare deaths visible beside frequent ones. If the worst spot has
            // 1,000 runs, a spot with one run gets a strength of about 0.1 and an alpha of 80, and
            // the worst gets 1 and 255.
            const double strength = std::log1p(static_cast<double>(d.runs)) / std::log1p(static_cast<double>(most_deaths));
            const int alpha = 60 + static_cast<int>(std::lround(195 * strength));
            const int size = static_cast<int>(DEATH_SPOT_PX * SCALE) + 2;
            blend_fill(strip, Rect{static_cast<int>(x_of(d.x)), static_cast<int>(y_of(d.y)), size, size},
                       DEATH.with_alpha(alpha));
        }
        // A segment needs two points, so an empty path or a single point draws nothing.
        for (std::size_t i = 1; i < route.path.size(); ++i) {
            const Route::Point& a = route.path[i - 1];
            const Route::Point& b = route.path[i];
            // A segment across a strip's edge is drawn in both strips, so the path has no gap
            // there: one from 5,990 to 6,010 belongs to strips 0 and 1 when a strip is 6,000 wide.
            if (std::max(a.x, b.x) < left_wx || std::min(a.x, b.x) > right_wx) continue;
            draw_line(strip, x_of(a.x), y_of(a.y), x_of(b.x), y_of(b.y), ROUTE, 2);
        }
        for (const Route::Press& p : route.presses) {
            if (p.at.x < left_wx || p.at.x > right_wx) continue;
            // The black disc is one pixel larger than the coloured one and leaves a rim that sets
            // the press off from the path beneath.
            draw_circle(strip, x_of(p.at.x), y_of(p.at.y), 6, Color{0, 0, 0});
            draw_circle(strip, x_of(p.at.x), y_of(p.at.y), 5, window_colour(p.window));
        }
    }

    return write_png_file(img, file);
}
