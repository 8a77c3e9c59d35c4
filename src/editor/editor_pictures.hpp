#pragma once

#include <map>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/app.hpp"
#include "app/widgets.hpp"
#include "media/surface.hpp"

// The level editor's pictures, loaded when the editor is made, and every
// scaled, turned or rendered copy a frame needs. What a frame shows depends
// only on the pictures, the hover state and the texts, so each copy is made
// once and kept instead of being made again in every frame.
class EditorPictures {
public:
    EditorPictures() = default;
    explicit EditorPictures(const App& app);

    // The background scaled to the canvas, drawn at the canvas's corner over
    // the screen as the frame loop cleared it.
    void draw_background(Surface& screen, Rect canvas) const;
    // The grey floor strip along the whole window, its top at y, with a tile
    // starting at every x equal to -camera_x modulo the tile's width. Zoomed
    // out, the tiles shrink with the cells and stack to fill the floor's row.
    void draw_floor(Surface& screen, int y, int camera_x, int zoom = 0) const;

    // The grid's lines over the canvas, the outlines of the cells of the rows
    // down to the floor's in the columns across it from the one whose left
    // edge is at x, cells shown at the zoom's size (ZOOM_CELL_PX).
    void draw_grid(Surface& screen, Rect canvas, int x, int zoom = 0) const;

    // An object's sprite as the canvas draws it, and how far below its
    // cell's top it starts (picture_top; 0 for an id no table holds), the
    // id resolved once when the pictures are made.
    struct ObjectPicture {
        Surface sprite;
        int top = 0;
    };
    // nullptr for an id without a sprite; zoomed out, shrunk with the cells.
    const ObjectPicture* object_picture(std::string_view id, int zoom = 0) const;
    const HoverImage& play_button() const { return btn_play_; }
    const HoverImage& settings_button() const { return btn_settings_; }
    // Palette item i's sprite at 60 x 60; empty when the id has no sprite.
    const Surface& palette_icon(std::size_t i) const;
    // sprite turned clockwise by degrees, enlarged to hold it; the zoom
    // tells apart the sizes of one id's sprite.
    const Surface& turned(const std::string& id, const Surface& sprite, double degrees, int zoom = 0);
    // Text in the system font or the bitmap font, rendered once.
    const Surface& sys_text(SystemFont& font, const std::string& text, int size, Color colour);
    const Surface& font_text(BitmapFont& font, const std::string& text, int size, Color colour);

private:
    Surface bg_;  // at the canvas's size, over the cleared screen
    // By zoom: as many tiles side by side as a frame draws, the tile's width.
    Surface floor_row_[3];
    int floor_tw_[3] = {};
    bool floor_opaque_ = false;
    Surface grid_[3];  // by zoom: the columns across the canvas, its height
    std::map<std::string, ObjectPicture, std::less<>> objects_[3];
    HoverImage btn_play_;
    HoverImage btn_settings_;
    std::vector<Surface> palette_icons_;
    std::map<std::tuple<std::string, double, int>, Surface> turned_;
    using TextKey = std::tuple<std::string, int, std::uint32_t>;
    std::map<TextKey, Surface> sys_texts_;
    std::map<TextKey, Surface> font_texts_;
};
