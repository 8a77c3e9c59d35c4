#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.hpp"
#include "content/column_index.hpp"
#include "media/surface.hpp"
#include "playtest/sim/playtest_sim.hpp"
#include "storage/level/level_ref.hpp"

class BitmapFont;

// What the play-test shows and how a frame of it is painted. It holds the
// pictures the scene loads (the four player pictures, the background, the
// colour floor tile) and every scaled, flipped, rotated or laid-out copy a
// frame needs, kept for as long as it stays the same, so that a frame costs
// what changes on screen rather than the whole screen several times over.
class PlaytestView {
public:
    PlaytestView() = default;
    // The player pictures from the icons chosen in app, then the background
    // and the colour floor tile; then the level's objects, read once: the
    // play-test never changes the document and no other screen runs meanwhile.
    PlaytestView(const App& app, const LevelData& level);

    // Paints one frame of sim onto screen, which the frame loop has cleared
    // unless covers() said that the frame hides all of it.
    void draw(Surface& screen, const PlaytestSim& sim, bool wave_trail_enabled, BitmapFont& font);
    // True when the background alone writes every pixel of screen opaque.
    bool covers(const Surface& screen) const;
    // Over a frame drawn: that the run waits for the jump control.
    void draw_waiting(Surface& screen, BitmapFont& font);

private:
    // A level object as it is drawn: where, which scaled sprite, and how far
    // its picture is lifted so that it stands on the bottom of its cell.
    struct ObjectSprite {
        int wx;
        int wy;
        std::size_t sprite;
        int height;
    };

    // Turned copies of one picture, by the exact angle: the same angle always
    // gives the same pixels, and a player's angle repeats often (a cube in
    // the air turns in steps of 7 degrees, the wave only ever shows two).
    struct TurnedPicture {
        Surface upright;
        std::map<double, Surface> by_angle;
        const Surface& turned(double degrees);
    };

    void load_player_pictures(const App& app);
    void prepare_objects(const App& app, const LevelData& level);
    void prepare_floor();
    void prepare_haze();

    void draw_background(Surface& screen) const;
    void draw_floor(Surface& screen, const PlaytestSim& sim) const;
    void draw_objects(Surface& screen, const PlaytestSim& sim);
    void draw_end_wall(Surface& screen, const PlaytestSim& sim) const;
    void draw_trail(Surface& screen, const PlaytestSim& sim) const;
    void draw_player(Surface& screen, const PlaytestSim& sim);
    void draw_death(Surface& screen, const PlaytestSim& sim, BitmapFont& font);
    void draw_completion(Surface& screen, const PlaytestSim& sim, BitmapFont& font);
    void draw_text(Surface& screen, BitmapFont& font, const std::string& text, int size, Color colour, int cx, int cy);

    Surface bg_;
    Surface floor_tile_;

    // The background as a plain copy when it has no translucent pixel.
    Surface bg_copy_;
    // One row of floor tiles, and of flipped tiles for the ceiling, as many
    // as a frame draws, side by side: tiles never overlap, so drawing the row
    // gives the pixels of drawing each tile. Plain copies when opaque.
    Surface floor_row_;
    Surface ceiling_row_;
    bool floor_opaque_ = false;
    int tile_w_ = 0;

    std::vector<Surface> sprites_;
    std::vector<ObjectSprite> objects_;  // in the level's list order: the drawing order
    ColumnIndex object_columns_;         // objects_ by the column of wx
    std::vector<std::size_t> visible_;   // reused every frame

    // The haze layer's columns as runs of one colour: every one of its
    // rectangles spans the full height.
    struct HazeRun {
        int x;
        int w;
        Color colour;
    };
    std::vector<HazeRun> haze_;

    // Each mode's picture, in GameMode's order.
    std::array<std::optional<TurnedPicture>, MODE_COUNT> pictures_;
    Surface rider_;  // the cube upright on a mode that carries it

    std::map<std::tuple<std::string, int, std::uint32_t>, Surface> texts_;
};
