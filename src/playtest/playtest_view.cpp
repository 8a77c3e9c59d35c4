#include "playtest/playtest_view.hpp"

#include <algorithm>
#include <cmath>

#include "content/world.hpp"
#include "media/color.hpp"
#include "playtest/sim/play_colors.hpp"
#include "media/pictures.hpp"
#include "content/catalogue.hpp"
#include "content/floor_tile.hpp"
#include "content/sprites.hpp"
#include "media/draw.hpp"
#include "playtest/sim/real_math.hpp"
#include "text/bitmap_font.hpp"

namespace {

constexpr double ZOOM = PlaytestSim::zoom;

// A cell on screen: trunc(60 x 1.3).
const int CELL_PX = trunc_int(CELL * ZOOM);

constexpr const char* HINT = "ESC — back to editor  ·  Space/Click — jump";

// More turned copies of one picture than a run needs; past it they are
// dropped and made again as they come.
constexpr std::size_t MAX_TURNED = 256;

double wx_to_sx(const PlaytestSim& sim, double wx) { return (wx - sim.cam_x) * ZOOM; }
double wy_to_sy(double wy) { return wy * ZOOM + PlaytestSim::world_offset_y; }

// Draws img with its centre on the pixel that holds (x, y).
void blit_centred(Surface& screen, const Surface& img, double x, double y) {
    blit_anchored(screen, img, trunc_int(x), trunc_int(y), Anchor::Center);
}

std::uint32_t packed(Color c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

}  // namespace

const Surface& PlaytestView::TurnedPicture::turned(double degrees) {
    if (auto it = by_angle.find(degrees); it != by_angle.end()) return it->second;
    if (by_angle.size() >= MAX_TURNED) by_angle.clear();
    return by_angle.emplace(degrees, rotate(upright, degrees)).first->second;
}

PlaytestView::PlaytestView(const App& app, const LevelData& level) {
    load_player_pictures(app);
    bg_ = load_img(app.res.paths.sprites / "editorandgame" / "other" / "bg.png", Size{WIDTH, HEIGHT});
    floor_tile_ = load_floor_tile(app.res.paths, false);

    // A translucent background (the placeholder) must still blend over the
    // cleared screen; an opaque one gives the same pixels copied.
    if (bg_.is_opaque()) bg_copy_ = bg_.opaque_copy();
    prepare_floor();
    prepare_objects(app, level);
    prepare_haze();
}

void PlaytestView::load_player_pictures(const App& app) {
    auto icon = [&](const std::string& id, int w, int h) -> std::optional<Surface> {
        const Surface* sprite = find_sprite(app.res.icon_imgs, id);
        if (!sprite) return std::nullopt;
        Surface scaled = scale_smooth(*sprite, w, h);
        if (!scaled) return std::nullopt;
        return scaled;
    };
    // Each mode's chosen icon at its size in the play-test.
    std::array<std::optional<Surface>, MODE_COUNT> own;
    for (const PlayerMode& m : PLAYER_MODES)
        own[mode_index(m.mode)] =
            icon(app.chosen_icon(m.mode), trunc_int(PLAYER_W * m.picture_w), trunc_int(PLAYER_H * m.picture_h));
    const std::optional<Surface>& cube = own[mode_index(GameMode::Cube)];

    // The sizes they are drawn at never change: scale them once.
    auto zoomed = [](const Surface& img, double factor) {
        return scale_smooth(img, trunc_int(img.width() * ZOOM * factor), trunc_int(img.height() * ZOOM * factor));
    };
    for (const PlayerMode& m : PLAYER_MODES) {
        const std::optional<Surface>& img =
            own[mode_index(m.mode)] || m.missing != MissingPicture::CubePicture ? own[mode_index(m.mode)] : cube;
        if (img) pictures_[mode_index(m.mode)] = TurnedPicture{zoomed(*img, 1.0), {}};
    }
    if (cube) rider_ = zoomed(*cube, 0.5);
}

void PlaytestView::prepare_floor() {
    tile_w_ = trunc_int(floor_tile_.width() * ZOOM);
    const int tile_h = trunc_int(floor_tile_.height() * ZOOM);
    Surface tile = scale_smooth(floor_tile_, tile_w_, tile_h);
    if (!tile) return;
    // The scaled tile is flipped, as the ceiling shows it.
    Surface flipped = flip_vertical(tile);
    // The frame draws the tiles k = -1 .. WIDTH // tw + 1.
    const int count = WIDTH / tile_w_ + 3;
    floor_row_ = Surface::create(count * tile_w_, tile_h);
    ceiling_row_ = Surface::create(count * tile_w_, tile_h);
    for (int k = 0; k < count; ++k) {
        floor_row_.blit_replace(tile, k * tile_w_, 0);
        ceiling_row_.blit_replace(flipped, k * tile_w_, 0);
    }
    floor_opaque_ = tile.is_opaque();
    if (floor_opaque_) {
        floor_row_ = floor_row_.opaque_copy();
        ceiling_row_ = ceiling_row_.opaque_copy();
    }
}

void PlaytestView::prepare_objects(const App& app, const LevelData& level) {
    const ObjectList* objects = level.objects();
    if (!objects) return;
    // By id, resolved once: the scaled sprite's index and height, or none
    // for an id without a sprite.
    struct Picture {
        std::size_t sprite;
        int height;
    };
    std::map<std::string, std::optional<Picture>, std::less<>> picture_of;
    for (std::size_t at = 0; at < objects->size(); ++at) {
        // An object the play-test cannot place takes no part in it, on
        // screen either.
        std::optional<PlayObject> o = read_play_object(*objects, at);
        if (!o) continue;
        const std::string& id = *o->id;
        auto known = picture_of.find(id);
        if (known == picture_of.end()) {
            std::optional<Picture> picture;
            if (const Surface* sprite = find_sprite(app.res.palette_imgs, id)) {
                const int height = trunc_int(object_picture_height(id) * ZOOM);
                sprites_.push_back(scale_smooth(*sprite, CELL_PX, height));
                picture = Picture{sprites_.size() - 1, height};
            }
            known = picture_of.emplace(id, picture).first;
        }
        if (!known->second) continue;  // an id without a sprite is not drawn
        objects_.push_back(ObjectSprite{o->gx * CELL, o->gy * CELL, known->second->sprite, known->second->height});
    }
    object_columns_.build(objects_.size(),
                          [&](std::size_t i) { return std::optional<int>(ColumnIndex::column_of(objects_[i].wx)); });
}

void PlaytestView::prepare_haze() {
    // Twenty nested rectangles written into a transparent layer 40 px wider
    // than the wall, each replacing what lies under it: the widest and
    // faintest comes last. They all span the layer's full height, so one row
    // tells the whole layer.
    const int wall_w = trunc_int(END_WALL_W * ZOOM);
    Surface layer = Surface::create(wall_w + 40, 1);
    for (int i = 0; i < 20; ++i)
        layer.fill(PLAY_END_WALL.with_alpha(100 - i * 5), Rect{20 - i, 0, wall_w + 2 * i, 1});
    for (int x = 0; x < layer.width();) {
        const Color c = layer.get_at(x, 0);
        int end = x + 1;
        while (end < layer.width() && layer.get_at(end, 0) == c) ++end;
        if (c.a != 0) haze_.push_back(HazeRun{x, end - x, c});
        x = end;
    }
}

void PlaytestView::draw(Surface& screen, const PlaytestSim& sim, bool wave_trail_enabled, BitmapFont& font) {
    draw_background(screen);
    draw_floor(screen, sim);
    draw_objects(screen, sim);
    draw_end_wall(screen, sim);
    if (wave_trail_enabled) draw_trail(screen, sim);
    draw_player(screen, sim);
    if (sim.player.dead) draw_death(screen, sim, font);
    if (sim.player.completed) draw_completion(screen, sim, font);
    draw_text(screen, font, HINT, 14, DIM, WIDTH / 2, 700);
}

void PlaytestView::draw_background(Surface& screen) const {
    if (bg_copy_)
        screen.blit_replace(bg_copy_, 0, 0);
    else
        screen.blit(bg_, 0, 0);
}

void PlaytestView::draw_floor(Surface& screen, const PlaytestSim& sim) const {
    if (!floor_row_) return;
    const int tw = tile_w_;
    // The remainder is taken on the real value, in [0, tw).
    const int fx = trunc_int(real_mod(-(sim.cam_x * ZOOM), tw));
    // The first tile, k = -1, stands at fx - tw - tw.
    const int first_x = fx - 2 * tw;
    auto row = [&](const Surface& tiles, int y) {
        if (floor_opaque_)
            screen.blit_replace(tiles, first_x, y);
        else
            screen.blit(tiles, first_x, y);
    };
    row(floor_row_, trunc_int(wy_to_sy(FLOOR_GY * CELL)));

    // The flying and rolling modes show the ceiling's upper half: the strip
    // is one row of tiles, the ceiling twice as high.
    if (!player_mode(sim.player.gamemode).shows_ceiling) return;
    const Rect& ceiling = sim.ceil_rect();
    const double cy = wy_to_sy(ceiling.bottom());
    const int ch = trunc_int(ceiling.h * ZOOM);
    if (ch > 0 && cy < HEIGHT) row(ceiling_row_, trunc_int(cy - ch));
}

void PlaytestView::draw_objects(Surface& screen, const PlaytestSim& sim) {
    // Only x culls: -78 < sx < 1358. The columns searched hold every object
    // near that band; the exact test decides.
    const double lo = sim.cam_x - CELL_PX / ZOOM - CELL;
    const double hi = sim.cam_x + (WIDTH + CELL_PX) / ZOOM + CELL;
    object_columns_.in_columns(trunc_int(std::floor(lo / CELL)), trunc_int(std::floor(hi / CELL)), visible_);
    // Overlapping objects cover each other in the level's list order.
    for (std::size_t i : visible_) {
        const ObjectSprite& o = objects_[i];
        const double sx = wx_to_sx(sim, o.wx);
        if (!(-CELL_PX < sx && sx < WIDTH + CELL_PX)) continue;
        // A cell's top is a whole screen y (78 times a whole number, less
        // 178, with no rounding), so a cell-high picture starts right on it.
        const double y = picture_top_over(wy_to_sy(o.wy) + CELL_PX, o.height);
        screen.blit(sprites_[o.sprite], trunc_int(sx), trunc_int(y));
    }
}

void PlaytestView::draw_end_wall(Surface& screen, const PlaytestSim& sim) const {
    const double ex = wx_to_sx(sim, sim.world().end_wall_x);
    if (!(-100 < ex && ex < WIDTH + 100)) return;
    const int top = trunc_int(wy_to_sy(END_WALL_TOP));
    const int height = trunc_int(END_WALL_H * ZOOM);
    screen.fill(PLAY_END_WALL, Rect{trunc_int(ex), top, trunc_int(END_WALL_W * ZOOM), height});
    // The haze layer stands 20 px left of the wall, its position truncated
    // on its own.
    const int haze_x = trunc_int(ex - 20);
    for (const HazeRun& run : haze_) blend_fill(screen, Rect{haze_x + run.x, top, run.w, height}, run.colour);
}

void PlaytestView::draw_trail(Surface& screen, const PlaytestSim& sim) const {
    const PlayerState& p = sim.player;
    const std::vector<TrailPoint>& trail = sim.looks.trail;
    if (!player_mode(p.gamemode).leaves_trail || trail.size() < 2) return;
    // Each segment lies on its own full-screen layer, blended before the
    // next, so the joints add up; only the layer's area of the screen counts.
    const Rect old_clip = screen.clip();
    screen.set_clip(old_clip.clip(Rect{0, 0, WIDTH, HEIGHT}));
    const int width = trunc_int(PLAYER_W * ZOOM * 0.6);
    const std::size_t n = trail.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const TrailPoint& a = trail[i];
        const TrailPoint& b = trail[i + 1];
        const int alpha = trunc_int(255.0 * static_cast<double>(i) / static_cast<double>(n));
        blend_line(screen, wx_to_sx(sim, a.x + PLAYER_W / 2), wy_to_sy(a.y + PLAYER_H / 2),
                   wx_to_sx(sim, b.x + PLAYER_W / 2), wy_to_sy(b.y + PLAYER_H / 2), PLAY_WAVE_TRAIL.with_alpha(alpha),
                   width);
    }
    screen.set_clip(old_clip);
}

void PlaytestView::draw_player(Surface& screen, const PlaytestSim& sim) {
    const PlayerState& p = sim.player;
    if (p.dead) return;
    const double cx = wx_to_sx(sim, p.px + PLAYER_W / 2);
    const double cy = wy_to_sy(p.py + PLAYER_H / 2);
    // Pictures turn clockwise by the angle; rotate() turns counter-clockwise.
    const double turn = -p.angle;
    const PlayerMode& mode = player_mode(p.gamemode);
    std::optional<TurnedPicture>& picture = pictures_[mode_index(p.gamemode)];
    if (picture) {
        blit_centred(screen, picture->turned(turn), cx, cy);
    } else if (mode.missing == MissingPicture::Square) {
        const int side = trunc_int(PLAYER_W * ZOOM);
        screen.fill(ACCENT, Rect{trunc_int(wx_to_sx(sim, p.px)), trunc_int(wy_to_sy(p.py)), side, side});
    }
    if (mode.carries_cube && rider_) {
        // The cube rides upright, a quarter of the carrier's height up.
        const double lift = picture ? trunc_int(picture->upright.height() * 0.25) : 0;
        blit_centred(screen, rider_, cx, cy - lift);
    }
}

void PlaytestView::draw_death(Surface& screen, const PlaytestSim& sim, BitmapFont& font) {
    const PlayerState& p = sim.player;
    const int alpha = std::min(200, (DEAD_WAIT - p.dead_timer) * 6);
    blend_fill(screen, Rect{0, 0, WIDTH, HEIGHT}, PLAY_DEATH_FLASH.with_alpha(alpha));
    if (p.dead_timer < DEAD_WAIT - 10) {
        draw_text(screen, font, "You Died!", 52, WHITE, WIDTH / 2, 340);
        draw_text(screen, font, "Restarting...", 22, DIM, WIDTH / 2, 390);
    }
    // Over the texts.
    for (const DeathParticle& d : sim.looks.death_particles) {
        const int s = std::max(2, trunc_int(8.0 * d.life / 30.0));
        const double sx = wx_to_sx(sim, d.x);
        const double sy = wy_to_sy(d.y);
        screen.fill(d.color, Rect{trunc_int(sx - s / 2), trunc_int(sy - s / 2), s, s});
    }
}

void PlaytestView::draw_completion(Surface& screen, const PlaytestSim& sim, BitmapFont& font) {
    const PlayerState& p = sim.player;
    const int alpha = std::min(200, (COMPLETED_WAIT - p.completed_timer) * 4);
    blend_fill(screen, Rect{0, 0, WIDTH, HEIGHT}, PLAY_COMPLETION_FLASH.with_alpha(alpha));
    if (p.completed_timer < COMPLETED_WAIT - 10) {
        draw_text(screen, font, "Level Complete!", 52, WHITE, WIDTH / 2, 340);
        draw_text(screen, font, "Returning to editor...", 22, DIM, WIDTH / 2, 390);
    }
}

void PlaytestView::draw_text(Surface& screen, BitmapFont& font, const std::string& text, int size, Color colour,
                             int cx, int cy) {
    // The layout of a text never changes: the glyphs are fixed for the run.
    auto key = std::make_tuple(text, size, packed(colour));
    auto it = texts_.find(key);
    if (it == texts_.end()) it = texts_.emplace(key, font.render_surf(text, size, colour)).first;
    blit_anchored(screen, it->second, cx, cy, Anchor::Center);
}
