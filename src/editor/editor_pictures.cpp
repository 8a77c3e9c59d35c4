/*
 * Prepares the editor's pictures so that a frame mostly copies finished surfaces. The constructor
 * does the loading and scaling, building the background, floor, grid and object sprites, the last
 * three once per zoom step; the const draw methods and lookups then only read them. Turned sprites
 * and texts cannot be known ahead, so they are made on first request and kept in maps, each
 * emptied when it reaches its limit. The references those lookups return last only until such an
 * emptying.
 */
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

// Puts red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so {1, 2, 3} becomes 0x010203, a
// plain number the text maps can order.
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
    floor_opaque_ = tile.is_opaque();
    for (int zoom = 0; zoom < editor_layout::ZOOM_STEPS; ++zoom) {
        const int k = CELL / editor_layout::ZOOM_CELL_PX[zoom];
        const Surface t = k == 1 ? tile.share() : scale_smooth(tile, std::max(1, tile.width() / k),
                                                               std::max(1, tile.height() / k));
        const int tw = t.width();
        floor_tw_[zoom] = tw;
        // A tile without area leaves this zoom's row empty, which draw_floor tests for before
        // drawing.
        if (tw <= 0 || tile.height() <= 0) continue;
        // The frame draws the tiles k = -1 .. WIDTH // tw + 1, in as many
        // rows as fill the floor's own row.
        const int count = WIDTH / tw + 3;
        // Rounded up so the stack is never too short: a tile 50 high shrunk by 4 is 12 high, and
        // takes 5 rows, 60 pixels in all.
        const int rows = k == 1 ? 1 : (tile.height() + t.height() - 1) / t.height();
        Surface row = Surface::create(count * tw, rows * t.height());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < count; ++c) row.blit_replace(t, c * tw, r * t.height());
        // Trims what the rounding added, 60 back to 50 in that case, so the strip is as high at
        // every zoom as the unscaled tile.
        if (k != 1) {
            Surface cut = Surface::create(count * tw, tile.height());
            cut.blit_replace(row, 0, 0);
            row = std::move(cut);
        }
        floor_row_[zoom] = floor_opaque_ ? row.opaque_copy() : std::move(row);
    }

    // The cells' outlines share one opaque colour, so their union is drawn:
    // each column's two edge lines and each row's two.
    for (int zoom = 0; zoom < editor_layout::ZOOM_STEPS; ++zoom) {
        const int px = editor_layout::ZOOM_CELL_PX[zoom];
        // The columns that cover the canvas, rounded up, and two spare, so the canvas stays
        // covered when the picture starts up to two cells left of it.
        const int cols = (canvas.w + px - 1) / px + 2;
        const int grid_w = cols * px;
        Surface grid = Surface::create(grid_w, canvas.h);
        for (int c = 0; c < cols; ++c) {
            grid.fill(GRID_C, Rect{c * px, 0, 1, canvas.h});
            grid.fill(GRID_C, Rect{c * px + px - 1, 0, 1, canvas.h});
        }
        const int rows_above = (FLOOR_SCREEN_Y - canvas.y + px - 1) / px + 1;
        for (int row = FLOOR_GY - rows_above; row <= FLOOR_GY; ++row) {
            // Taking the line heights from the mapping that places cells keeps the two aligned;
            // only y is used, so the camera of 0 does not matter.
            const int top = editor_layout::world_to_screen({0, row * CELL}, 0, px).y - canvas.y;
            grid.fill(GRID_C, Rect{0, top, grid_w, 1});
            grid.fill(GRID_C, Rect{0, top + px - 1, grid_w, 1});
        }
        grid_[zoom] = grid.encoded_for_blits();
    }

    for (const auto& [id, sprite] : app.res.palette_imgs) {
        const PaletteItem* item = find_palette_item(id);
        const int top = item ? picture_top(*item) : 0;
        // Zoom 0 shows cells at CELL pixels, so the sprite is kept unscaled and the loop below
        // starts at 1.
        objects_[0].emplace(id, ObjectPicture{sprite.encoded_for_blits(), top});
        for (int zoom = 1; zoom < editor_layout::ZOOM_STEPS; ++zoom) {
            const int k = CELL / editor_layout::ZOOM_CELL_PX[zoom];
            Surface small = scale_smooth(sprite, std::max(1, sprite.width() / k), std::max(1, sprite.height() / k));
            // The offset rounds toward negative infinity as world_to_screen does: a top of -5
            // shrunk by 4 becomes -2, not -1.
            objects_[zoom].emplace(id, ObjectPicture{small.encoded_for_blits(), floor_div(top, k)});
        }
    }

    btn_play_ = HoverImage(load_img(sprites / "menu" / "playlevel.png", Size{28, 28}), 1.1);
    btn_settings_ = HoverImage(load_img(sprites / "menu" / "settings.png", Size{28, 28}), 1.1);

    for (const PaletteItem& item : PALETTE) {
        const Surface* sprite = find_sprite(app.res.palette_imgs, item.id);
        // An item without a sprite still gets an empty entry, because palette_icon finds icons by
        // their position in PALETTE.
        palette_icons_.push_back(sprite ? scale_smooth(*sprite, 60, 60).encoded_for_blits() : Surface{});
    }
}

void EditorPictures::draw_background(Surface& screen, Rect canvas) const {
    screen.blit_replace(bg_, canvas.x, canvas.y);
}

void EditorPictures::draw_grid(Surface& screen, Rect canvas, int x, int zoom) const {
    // The grid picture is wider than the canvas and may start left of it, so it is clipped to keep
    // lines off the panels. Afterwards no clip is set, whatever the caller had before.
    screen.set_clip(canvas);
    screen.blit(grid_[zoom], x, canvas.y);
    screen.set_clip(std::nullopt);
}

// The maps are filled only by the constructor, so the pointer stays good as long as this object is
// neither destroyed nor assigned to.
const EditorPictures::ObjectPicture* EditorPictures::object_picture(std::string_view id, int zoom) const {
    auto it = objects_[zoom].find(id);
    return it == objects_[zoom].end() ? nullptr : &it->second;
}

void EditorPictures::draw_floor(Surface& screen, int y, int camera_x, int zoom) const {
    const int tw = floor_tw_[zoom];
    if (tw <= 0 || !floor_row_[zoom]) return;
    const int k = CELL / editor_layout::ZOOM_CELL_PX[zoom];
    // With camera_x 130, k 2 and tiles 30 wide, fx is -65 modulo 30, which is 25, and the strip
    // starts at -35. The start is always between one and two tiles left of the window, and the
    // three tiles beyond WIDTH / tw still carry the strip past its right edge.
    const int fx = floor_mod(-floor_div(camera_x, k), tw);
    const int x = fx - 2 * tw;
    if (floor_opaque_)
        screen.blit_replace(floor_row_[zoom], x, y);
    else
        screen.blit(floor_row_[zoom], x, y);
}

const Surface& EditorPictures::palette_icon(std::size_t i) const {
    // The result is a reference, so the empty picture must outlive the call.
    static const Surface none;
    return i < palette_icons_.size() ? palette_icons_[i] : none;
}

const Surface& EditorPictures::turned(const std::string& id, const Surface& sprite, double degrees, int zoom) {
    // The sprite itself is not compared, so one id and zoom must always come with the same sprite.
    // Angles match only when exactly equal: 0 and 360 are kept as two copies.
    auto key = std::make_tuple(id, degrees, zoom);
    if (auto it = turned_.find(key); it != turned_.end()) return it->second;
    // This ends every reference returned earlier by this method, so use a result before asking for
    // another; adding to the map alone moves no entry.
    if (turned_.size() >= MAX_TURNED) turned_.clear();
    // The drawing platform turns counter-clockwise.
    return turned_.emplace(std::move(key), rotate(sprite, -degrees).encoded_for_blits()).first->second;
}

const Surface& EditorPictures::sys_text(SystemFont& font, const std::string& text, int size, Color colour) {
    // The font is not part of the key: the first rendering of a text, size and colour is returned
    // whatever font a later call passes.
    TextKey key{text, size, packed(colour)};
    if (auto it = sys_texts_.find(key); it != sys_texts_.end()) return it->second;
    if (sys_texts_.size() >= MAX_TEXTS) sys_texts_.clear();
    return sys_texts_.emplace(std::move(key), font.render(text, size, colour)).first->second;
}

const Surface& EditorPictures::font_text(BitmapFont& font, const std::string& text, int size, Color colour) {
    TextKey key{text, size, packed(colour)};
    // Kept apart from sys_texts_ because the keys have the same form, and one text, size and
    // colour would otherwise give the same picture in both fonts.
    if (auto it = font_texts_.find(key); it != font_texts_.end()) return it->second;
    if (font_texts_.size() >= MAX_TEXTS) font_texts_.clear();
    return font_texts_.emplace(std::move(key), font.render_surf(text, size, colour)).first->second;
}
