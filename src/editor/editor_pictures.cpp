#include "editor/editor_pictures.hpp"

#include "content/catalogue.hpp"
#include "content/floor_tile.hpp"
#include "content/sprites.hpp"
#include "editor/editor_layout.hpp"
#include "media/draw.hpp"
#include "media/pictures.hpp"
#include "media/system_font.hpp"
#include "text/bitmap_font.hpp"

namespace {

// Typed names and turned sprites are few in a session; past these counts the
// copies are dropped and made again as they come, so memory stays flat.
constexpr std::size_t MAX_TEXTS = 512;
constexpr std::size_t MAX_TURNED = 256;

std::uint32_t packed(Color c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

}  // namespace

EditorPictures::EditorPictures(const App& app) {
    const auto& sprites = app.res.paths.sprites;
    const Rect canvas = editor_layout::canvas_rect();
    // The background comes at its own size and is shown scaled to the canvas.
    // The frame loop clears the screen to DARK before the background is
    // drawn, so the blend of the two is made once and copied in each frame.
    const Surface scaled = scale_smooth(load_img(sprites / "editorandgame" / "other" / "bg.png"), canvas.w, canvas.h);
    bg_ = Surface::create_opaque(canvas.w, canvas.h);
    bg_.fill(DARK);
    bg_.blit(scaled, 0, 0);

    const Surface tile = load_floor_tile(app.res.paths, true);
    floor_tw_ = tile.width();
    if (floor_tw_ > 0) {
        // The frame draws the tiles k = -1 .. WIDTH // tw + 1.
        const int count = WIDTH / floor_tw_ + 3;
        floor_row_ = Surface::create(count * floor_tw_, tile.height());
        for (int k = 0; k < count; ++k) floor_row_.blit_replace(tile, k * floor_tw_, 0);
        floor_opaque_ = tile.is_opaque();
        if (floor_opaque_) floor_row_ = floor_row_.opaque_copy();
    }

    // The cells' outlines share one opaque colour, so their union is drawn:
    // each column's two edge lines and each row's two.
    const int grid_w = 22 * CELL;
    grid_ = Surface::create(grid_w, canvas.h);
    for (int c = 0; c < 22; ++c) {
        grid_.fill(GRID_C, Rect{c * CELL, 0, 1, canvas.h});
        grid_.fill(GRID_C, Rect{c * CELL + CELL - 1, 0, 1, canvas.h});
    }
    for (int row = -1; row <= FLOOR_GY; ++row) {
        const int top = editor_layout::world_to_screen({0, row * CELL}, 0).y - canvas.y;
        grid_.fill(GRID_C, Rect{0, top, grid_w, 1});
        grid_.fill(GRID_C, Rect{0, top + CELL - 1, grid_w, 1});
    }
    grid_ = grid_.encoded_for_blits();

    for (const auto& [id, sprite] : app.res.palette_imgs) {
        const PaletteItem* item = find_palette_item(id);
        objects_.emplace(id, ObjectPicture{sprite.encoded_for_blits(), item ? picture_top(*item) : 0});
    }

    btn_play_ = HoverImage(load_img(sprites / "menu" / "playlevel.png", Size{28, 28}), 1.1);
    btn_settings_ = HoverImage(load_img(sprites / "menu" / "settings.png", Size{28, 28}), 1.1);

    for (const PaletteItem& item : PALETTE) {
        const Surface* sprite = find_sprite(app.res.palette_imgs, item.id);
        palette_icons_.push_back(sprite ? scale_smooth(*sprite, 60, 60).encoded_for_blits() : Surface{});
    }
}

void EditorPictures::draw_background(Surface& screen, Rect canvas) const {
    screen.blit_replace(bg_, canvas.x, canvas.y);
}

void EditorPictures::draw_grid(Surface& screen, Rect canvas, int x) const {
    screen.set_clip(canvas);
    screen.blit(grid_, x, canvas.y);
    screen.set_clip(std::nullopt);
}

const EditorPictures::ObjectPicture* EditorPictures::object_picture(std::string_view id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

void EditorPictures::draw_floor(Surface& screen, int y, int camera_x) const {
    if (floor_tw_ <= 0) return;
    const int fx = floor_mod(-camera_x, floor_tw_);
    const int x = fx - 2 * floor_tw_;
    if (floor_opaque_)
        screen.blit_replace(floor_row_, x, y);
    else
        screen.blit(floor_row_, x, y);
}

const Surface& EditorPictures::palette_icon(std::size_t i) const {
    static const Surface none;
    return i < palette_icons_.size() ? palette_icons_[i] : none;
}

const Surface& EditorPictures::turned(const std::string& id, const Surface& sprite, double degrees) {
    auto key = std::make_pair(id, degrees);
    if (auto it = turned_.find(key); it != turned_.end()) return it->second;
    if (turned_.size() >= MAX_TURNED) turned_.clear();
    // The drawing platform turns counter-clockwise.
    return turned_.emplace(std::move(key), rotate(sprite, -degrees).encoded_for_blits()).first->second;
}

const Surface& EditorPictures::sys_text(SystemFont& font, const std::string& text, int size, Color colour) {
    TextKey key{text, size, packed(colour)};
    if (auto it = sys_texts_.find(key); it != sys_texts_.end()) return it->second;
    if (sys_texts_.size() >= MAX_TEXTS) sys_texts_.clear();
    return sys_texts_.emplace(std::move(key), font.render(text, size, colour)).first->second;
}

const Surface& EditorPictures::font_text(BitmapFont& font, const std::string& text, int size, Color colour) {
    TextKey key{text, size, packed(colour)};
    if (auto it = font_texts_.find(key); it != font_texts_.end()) return it->second;
    if (font_texts_.size() >= MAX_TEXTS) font_texts_.clear();
    return font_texts_.emplace(std::move(key), font.render_surf(text, size, colour)).first->second;
}
