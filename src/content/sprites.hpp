#pragma once

#include <map>
#include <string>
#include <string_view>

#include "media/surface.hpp"
#include "storage/folders/paths.hpp"

// Preloaded pictures by object or icon id.
using SpriteMap = std::map<std::string, Surface, std::less<>>;

// The object sprites, each at its palette size (PALETTE_IMGS).
SpriteMap build_palette_imgs(const Paths& paths);

// The player icons of all four tables, each at 80 x 80 (ICON_IMGS).
SpriteMap build_icon_imgs(const Paths& paths);

// A preloaded sprite, or nullptr for an id no table holds.
const Surface* find_sprite(const SpriteMap& sprites, std::string_view id);
