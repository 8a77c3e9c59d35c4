/*
 * Loads the palette and icon pictures into maps keyed by id, each at a fixed size, for
 * find_sprite() to look up.
 */
#include "content/sprites.hpp"

#include "media/pictures.hpp"
#include "content/catalogue.hpp"
#include "content/player_modes.hpp"

SpriteMap build_palette_imgs(const Paths& paths) {
    SpriteMap out;
    for (const PaletteItem& item : PALETTE) {
        std::filesystem::path file = paths.assets;
        for (std::string_view folder : item.folders)
            if (!folder.empty()) file /= folder;
        // For "spike" the path is now sprites/editorandgame/hazards under the assets folder, and
        // the file name completes it.
        file /= item.file;
        out.emplace(std::string(item.id), load_img(file, Size{item.w, item.h}));
    }
    return out;
}

SpriteMap build_icon_imgs(const Paths& paths) {
    SpriteMap out;
    for (const PlayerMode& mode : PLAYER_MODES) {
        std::filesystem::path folder = paths.sprites / SHARED_SPRITES / "gamemodes" / mode.id;
        for (const IconEntry& row : mode.icons)
            out.emplace(std::string(row.id), load_img(folder / row.file, Size{80, 80}));
    }
    return out;
}

const Surface* find_sprite(const SpriteMap& sprites, std::string_view id) {
    auto it = sprites.find(id);
    // The pointer leads into the map itself, so it must not outlive the map or that entry.
    return it == sprites.end() ? nullptr : &it->second;
}
