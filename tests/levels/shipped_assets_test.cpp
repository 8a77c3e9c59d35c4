// The committed pictures, glyphs and music under assets/: every file the
// program loads is there, is what its name says, and is drawn at the size the
// program loads it at, so nothing is stretched or falls back to a placeholder.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/catalogue.hpp"
#include "text/bitmap_font.hpp"

namespace fs = std::filesystem;

namespace {

fs::path assets_dir() {
    // Set by the test main to the checkout.
    const char* dir = std::getenv("ZANDRILO_SOURCE_DIR");
    return (dir ? fs::path(dir) : fs::path(".")) / "assets";
}

struct PngInfo {
    int w = 0;
    int h = 0;
    int colour_type = -1;  // 6 is RGBA
};

std::uint32_t big_endian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Width, height and colour type from the PNG signature and IHDR chunk.
std::optional<PngInfo> read_png_header(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[26] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, b)) return std::nullopt;
    if (std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return std::nullopt;
    return PngInfo{int(big_endian(b + 16)), int(big_endian(b + 20)), b[25]};
}

void expect_png(const fs::path& path, int w, int h) {
    auto info = read_png_header(path);
    ASSERT_TRUE(info.has_value()) << path << " is missing or not a PNG";
    EXPECT_EQ(info->w, w) << path;
    EXPECT_EQ(info->h, h) << path;
    EXPECT_EQ(info->colour_type, 6) << path << " should carry an alpha channel";
}

TEST(ShippedAssets, PaletteSpritesHaveTheirCatalogueSizes) {
    ASSERT_EQ(PALETTE.size(), 20u);
    for (const auto& item : PALETTE) {
        fs::path p = assets_dir();
        for (auto f : item.folders)
            if (!f.empty()) p /= std::string(f);
        expect_png(p / std::string(item.file), item.w, item.h);
    }
}

TEST(ShippedAssets, PlayerIconsAre80Square) {
    const fs::path modes = assets_dir() / "sprites" / "editorandgame" / "gamemodes";
    int count = 0;
    for (const PlayerMode& mode : PLAYER_MODES) {
        for (const auto& row : mode.icons) {
            expect_png(modes / std::string(mode.id) / std::string(row.file), 80, 80);
            ++count;
        }
    }
    EXPECT_EQ(count, 24);
}

TEST(ShippedAssets, MenuPicturesHaveTheSizesTheScreensDrawThemAt) {
    const fs::path menu = assets_dir() / "sprites" / "menu";
    const std::vector<std::pair<const char*, std::pair<int, int>>> pictures = {
        {"logo.png", {708, 72}},         {"make.png", {128, 128}},       {"iconeditor.png", {128, 128}},
        {"createbutton.png", {128, 128}}, {"mappacks.png", {128, 128}},  {"delete.png", {128, 128}},
        // Shown at 64 on the title screen and at 28 in the editor's top bar.
        {"settings.png", {64, 64}},      {"new.png", {56, 56}},          {"playlevel.png", {28, 28}},
        {"cubetabon.png", {128, 134}},   {"cubetaboff.png", {128, 134}}, {"shiptabon.png", {128, 134}},
        {"shiptaboff.png", {128, 134}},  {"balltabon.png", {128, 134}},  {"balltaboff.png", {128, 134}},
        {"wavetabon.png", {128, 134}},   {"wavetaboff.png", {128, 134}},
    };
    for (const auto& [file, size] : pictures) expect_png(menu / file, size.first, size.second);
}

TEST(ShippedAssets, BackdropAndFloor) {
    const fs::path other = assets_dir() / "sprites" / "editorandgame" / "other";
    expect_png(other / "bg.png", 1280, 720);
    auto floor = read_png_header(other / "floor.png");
    ASSERT_TRUE(floor.has_value());
    // The program cuts the left quarter and scales it to one cell: a square
    // quarter keeps the tile 60 x 60.
    EXPECT_EQ(floor->w % 4, 0);
    EXPECT_EQ(floor->w / 4, floor->h);
}

TEST(ShippedAssets, GlyphsAreAsHighAsTheirNativeHeight) {
    const fs::path font = assets_dir() / "font";
    for (char ch : BitmapFont::CHARS) {
        std::string file = ch == '%' ? "percent.png" : std::string(1, ch) + ".png";
        auto info = read_png_header(font / file);
        ASSERT_TRUE(info.has_value()) << file;
        // The drawn height is native x h / 86: an image of exactly that many
        // rows scales without resampling its height at the reference size.
        EXPECT_EQ(info->h, BitmapFont::native_height(char32_t(ch))) << file;
        EXPECT_GT(info->w, 0) << file;
        EXPECT_LT(info->w, info->h * 3 / 2) << file;
        EXPECT_EQ(info->colour_type, 6) << file;
    }
}

TEST(ShippedAssets, AtLeastTwoOggTracks) {
    int tracks = 0;
    for (const auto& entry : fs::directory_iterator(assets_dir() / "music")) {
        if (entry.path().extension() != ".ogg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ(std::string(magic, 4), "OggS") << entry.path();
        // Small enough to ship in the repository.
        EXPECT_LT(fs::file_size(entry.path()), 400u * 1024u) << entry.path();
        ++tracks;
    }
    EXPECT_GE(tracks, 2);
}

}  // namespace
