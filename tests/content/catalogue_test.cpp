/*
 * Holds the palette and icon tables to a second, hand-written copy, and checks the pictures built
 * from them. The table tests compare ids, labels, sizes, paths and categories row by row, and also
 * read the art generator's Python source to keep both lists in step. The sprite tests work in a
 * fresh temporary folder, writing only the pictures they need, so each remaining id has to come
 * back as a placeholder. A change to the palette therefore has to be made in the table, the
 * generator and the expectations here.
 */
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "media/pictures.hpp"
#include "content/catalogue.hpp"
#include "content/sprites.hpp"
#include "media/test_pictures.hpp"
#include "support/temp_dir.hpp"

namespace {

// Ordered by std::set below, so the values need nothing beyond the enum's built-in comparison.
enum class Category { Solid, Hazard, Pad, Orb, Portal };

// One expected palette entry. The path is a single string, whereas PaletteItem keeps folders and
// file apart; joined_path bridges the two.
struct Row {
    const char* id;
    const char* label;
    const char* path;  // under ASSETS
    int w, h;
    Category category;
};

// The palette as the editor shows it, from the left.
const Row EXPECTED_PALETTE[] = {
    {"block", "Block", "sprites/editorandgame/blocks/block.png", 60, 60, Category::Solid},
    {"spike", "Spike", "sprites/editorandgame/hazards/spike.png", 60, 60, Category::Hazard},
    {"shortspike", "Short Spike", "sprites/editorandgame/hazards/shortspike.png", 60, 60, Category::Hazard},
    {"yelloworb", "Yellow Orb", "sprites/editorandgame/orbs/yelloworb.png", 60, 60, Category::Orb},
    {"yellowpad", "Yellow Pad", "sprites/editorandgame/pads/yellowpad.png", 60, 16, Category::Pad},
    {"pinkorb", "Pink Orb", "sprites/editorandgame/orbs/pinkorb.png", 60, 60, Category::Orb},
    {"pinkpad", "Pink Pad", "sprites/editorandgame/pads/pinkpad.png", 60, 19, Category::Pad},
    {"gravityorb", "Gravity Orb", "sprites/editorandgame/orbs/gravityorb.png", 60, 60, Category::Orb},
    {"gravityorb1", "Grav Jump", "sprites/editorandgame/orbs/gravityorb1.png", 60, 60, Category::Orb},
    {"shipportal", "Ship Portal", "sprites/editorandgame/gamemodes/portals/shipportal.png", 60, 109, Category::Portal},
    {"cubeportal", "Cube Portal", "sprites/editorandgame/gamemodes/portals/cubeportal.png", 60, 109, Category::Portal},
    {"ballportal", "Ball Portal", "sprites/editorandgame/gamemodes/portals/ballportal.png", 60, 109, Category::Portal},
    {"waveportal", "Wave Portal", "sprites/editorandgame/gamemodes/portals/waveportal.png", 60, 109, Category::Portal},
    {"gridblock1", "Grid 1", "sprites/editorandgame/blocks/gridblock (1).png", 60, 60, Category::Solid},
    {"gridblock2", "Grid 2", "sprites/editorandgame/blocks/gridblock (2).png", 60, 60, Category::Solid},
    {"gridblock3", "Grid 3", "sprites/editorandgame/blocks/gridblock (3).png", 60, 60, Category::Solid},
    {"gridblock4", "Grid 4", "sprites/editorandgame/blocks/gridblock (4).png", 60, 60, Category::Solid},
    {"gridblock5", "Grid 5", "sprites/editorandgame/blocks/gridblock (5).png", 60, 60, Category::Solid},
    {"gridblock6", "Grid 6", "sprites/editorandgame/blocks/gridblock (6).png", 60, 60, Category::Solid},
    {"gridblock7", "Grid 7", "sprites/editorandgame/blocks/gridblock (7).png", 60, 60, Category::Solid},
};

// Joins the folder parts and the file name into one path. Unused folder slots are empty and are
// skipped. generic_string gives forward slashes on every platform, which the literal expectations
// rely on.
std::string joined_path(const PaletteItem& item) {
    std::filesystem::path p;
    for (std::string_view f : item.folders)
        if (!f.empty()) p /= f;
    return (p / item.file).generic_string();
}

// Gathers the answers of the id predicates and of the kind's role into one set. Agreeing answers
// merge into one element, while a conflict, such as a hazard id whose kind has the Pad role,
// leaves two and fails the comparison with a single category.
std::set<Category> categories_of(std::string_view id) {
    std::set<Category> out;
    if (is_solid_id(id)) out.insert(Category::Solid);
    if (is_hazard_id(id)) out.insert(Category::Hazard);
    if (const PaletteItem* item = find_palette_item(id)) {
        switch (kind_info(item->kind).role) {
        case ObjectRole::Pad: out.insert(Category::Pad); break;
        case ObjectRole::Orb: out.insert(Category::Orb); break;
        case ObjectRole::Portal: out.insert(Category::Portal); break;
        case ObjectRole::Solid: out.insert(Category::Solid); break;
        case ObjectRole::Hazard: out.insert(Category::Hazard); break;
        }
    }
    return out;
}

TEST(Palette, RowsInOrderEachInExactlyOneCategory) {
    // Stops the test on a size mismatch, because the loop indexes both tables with the same
    // counter.
    ASSERT_EQ(PALETTE.size(), std::size(EXPECTED_PALETTE));
    for (std::size_t i = 0; i < PALETTE.size(); ++i) {
        const Row& want = EXPECTED_PALETTE[i];
        const PaletteItem& got = PALETTE[i];
        EXPECT_EQ(got.id, want.id) << i;
        EXPECT_EQ(got.label, want.label) << want.id;
        EXPECT_EQ(joined_path(got), want.path) << want.id;
        EXPECT_EQ(got.w, want.w) << want.id;
        EXPECT_EQ(got.h, want.h) << want.id;
        EXPECT_EQ(categories_of(got.id), std::set<Category>{want.category}) << want.id;
        // Compares addresses, not contents: the lookup has to return the row inside PALETTE
        // itself.
        EXPECT_EQ(find_palette_item(want.id), &got) << want.id;
    }
}

TEST(Palette, AnUnknownIdHasNoRowAndNoCategory) {
    // Covers an empty id, a wrong capital, a number one past the last grid block and a mere part
    // of real ids, so lookup has to match the whole id exactly. Since categories_of also asks the
    // id predicates, those must reject the same strings.
    for (const char* id : {"nosuch", "", "Block", "gridblock8", "portal"}) {
        EXPECT_EQ(find_palette_item(id), nullptr) << id;
        EXPECT_TRUE(categories_of(id).empty()) << id;
    }
}

// The art generator draws every palette picture from its own list of rows,
// and scripts read the ids from there: a row added, renamed or reordered on
// one side only would draw a picture nobody loads or leave one undrawn.
TEST(Palette, TheArtGeneratorListsTheSameRowsInTheSameOrder) {
    std::ifstream in(std::string(ZANDRILO_SOURCE_DIR_PATH) + "/tools/assetgen/zgen/catalogue.py");
    ASSERT_TRUE(in) << "the generator's catalogue is missing";
    // Named and kept for the whole test because the regex matches hold iterators into this string
    // rather than copies.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch prefix;
    // Captures the folder prefix the generator puts before its file names. The leading newline
    // accepts the assignment only at the start of a line, so an indented or longer name ending in
    // EG does not match.
    ASSERT_TRUE(std::regex_search(text, prefix, std::regex(R"re(\nEG = "([^"]*)")re")));
    // Captures id, label and file from each tuple written as an opening bracket, two quoted
    // strings and EG + a third. The spacing is matched literally, so reformatting the Python rows
    // makes them vanish from the result. The raw string needs its own delimiter because the
    // pattern itself contains a bracket followed by a quote.
    const std::regex row(R"re(\("([^"]+)", "([^"]+)", EG \+ "([^"]+)")re");
    std::vector<std::string> rows;
    // A default-constructed iterator marks the end. Prefix and file are joined with no slash
    // added, so the separator has to be in the generator's own text.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        rows.push_back((*it)[1].str() + " | " + (*it)[2].str() + " | " + prefix[1].str() + (*it)[3].str());
    std::vector<std::string> palette;
    for (const PaletteItem& item : PALETTE)
        palette.push_back(std::string(item.id) + " | " + std::string(item.label) + " | " + joined_path(item));
    // Comparing whole vectors catches a missing, extra, renamed or reordered row in one step.
    EXPECT_EQ(rows, palette);
}

// The expected icons of one game mode as pairs of id and file name, in table order.
struct IconRow {
    GameMode mode;
    const char* folder;
    std::vector<std::pair<const char*, const char*>> rows;
};

// File names follow no single pattern, so they are listed in full: the first ball is ball_1.png,
// the second ball2.png, and the cubes start at 7 and skip 10.
TEST(IconTables, RowsFoldersAndDistinctIds) {
    const IconRow expected[] = {
        {GameMode::Cube, "cube",
         {{"cube7", "cube (7).png"}, {"cube8", "cube (8).png"}, {"cube9", "cube (9).png"},
          {"cube11", "cube (11).png"}}},
        {GameMode::Ship, "ship", {{"ship1", "ship (1).png"}, {"ship2", "ship (2).png"}, {"ship3", "ship (3).png"}}},
        {GameMode::Ball, "ball",
         {{"ball1", "ball_1.png"}, {"ball2", "ball2.png"}, {"ball3", "ball3.png"}, {"ball4", "ball4.png"},
          {"ball5", "ball5.png"}, {"ball6", "ball6.png"}, {"ball7", "ball7.png"}}},
        {GameMode::Wave, "wave",
         {{"wave1", "wave (1).png"}, {"wave2", "wave (2).png"}, {"wave3", "wave (3).png"}, {"wave4", "wave (4).png"},
          {"wave5", "wave (5).png"}, {"wave6", "wave (6).png"}, {"wave7", "wave (7).png"}, {"wave8", "wave (8).png"},
          {"wave9", "wave (9).png"}, {"wave10", "wave (10).png"}}},
    };
    std::set<std::string_view> ids;
    for (const IconRow& want : expected) {
        const PlayerMode& mode = player_mode(want.mode);
        EXPECT_EQ(mode.id, want.folder);
        // Row counts must agree before the loop below may index mode.icons by the expected rows.
        ASSERT_EQ(mode.icons.size(), want.rows.size()) << want.folder;
        for (std::size_t i = 0; i < want.rows.size(); ++i) {
            EXPECT_EQ(mode.icons[i].id, want.rows[i].first) << want.folder << " " << i;
            EXPECT_EQ(mode.icons[i].file, want.rows[i].second) << want.folder << " " << i;
            ids.insert(mode.icons[i].id);
        }
    }
    // The modes hold 4 + 3 + 7 + 10 = 24 icons. An id used twice, even in two modes, would make
    // the set smaller; ids have to be unique because build_icon_imgs puts all modes into one map.
    EXPECT_EQ(ids.size(), 24u);
}

// Its alpha of 180 sets it apart from the opaque pictures the tests write, so a file that was not
// found cannot pass for one that was.
constexpr Color PLACEHOLDER{200, 50, 200, 180};

TEST(Sprites, WithoutFilesEveryPaletteIdHasAPlaceholderOfItsSize) {
    // The folder is empty, so every load fails and the placeholder path is taken for each row.
    TempDir dir;
    SpriteMap imgs = build_palette_imgs(Paths::from_base(dir.path()));
    EXPECT_EQ(imgs.size(), 20u);
    for (const Row& row : EXPECTED_PALETTE) {
        const Surface* img = find_sprite(imgs, row.id);
        ASSERT_NE(img, nullptr) << row.id;
        EXPECT_EQ(img->width(), row.w) << row.id;
        EXPECT_EQ(img->height(), row.h) << row.id;
        EXPECT_TRUE(all_pixels(*img, PLACEHOLDER)) << row.id;
    }
}

TEST(Sprites, WithoutFilesEveryIconIsAnEightyPixelPlaceholder) {
    TempDir dir;
    SpriteMap imgs = build_icon_imgs(Paths::from_base(dir.path()));
    EXPECT_EQ(imgs.size(), 24u);
    // Walks the real mode table rather than a copy, since only the size and fill matter here.
    for (const PlayerMode& mode : PLAYER_MODES)
        for (const IconEntry& row : mode.icons) {
            const Surface* img = find_sprite(imgs, row.id);
            ASSERT_NE(img, nullptr) << row.id;
            EXPECT_EQ(img->width(), 80) << row.id;
            EXPECT_EQ(img->height(), 80) << row.id;
            EXPECT_TRUE(all_pixels(*img, PLACEHOLDER)) << row.id;
        }
}

TEST(Sprites, FilesAreFoundByTheirTablePathAndStretchedToTheRowSize) {
    TempDir dir;
    const Paths paths = Paths::from_base(dir.path());
    const auto eg = paths.sprites / "editorandgame";
    // The written sizes differ from the row sizes, so a picture returned unscaled fails: 10 x 10
    // has to become 60 x 109, which also shows that proportions are not kept. One flat colour per
    // file means scaling cannot alter the pixels being compared.
    write_png(eg / "gamemodes" / "portals" / "shipportal.png", 10, 10, Color{0, 200, 0, 255});
    write_png(eg / "blocks" / "gridblock (3).png", 33, 7, Color{0, 0, 200, 255});
    write_png(eg / "pads" / "pinkpad.png", 120, 120, Color{250, 100, 200, 255});
    write_png(eg / "gamemodes" / "ball" / "ball_1.png", 30, 40, Color{200, 200, 0, 255});
    // Spelt like the other balls, this name is not the first ball's file.
    write_png(eg / "gamemodes" / "ball" / "ball1.png", 30, 40, Color{0, 0, 0, 255});
    write_png(eg / "gamemodes" / "wave" / "wave (10).png", 80, 80, Color{1, 2, 3, 255});

    SpriteMap palette = build_palette_imgs(paths);
    // Shared by the palette and the icon loop below.
    struct Case {
        const char* id;
        int w, h;
        Color c;
    };
    // The cube portal has no file, so it shows that one missing picture leaves its neighbours
    // loaded.
    for (Case c : {Case{"shipportal", 60, 109, {0, 200, 0, 255}}, Case{"gridblock3", 60, 60, {0, 0, 200, 255}},
                   Case{"pinkpad", 60, 19, {250, 100, 200, 255}}, Case{"cubeportal", 60, 109, PLACEHOLDER}}) {
        const Surface* img = find_sprite(palette, c.id);
        ASSERT_NE(img, nullptr) << c.id;
        EXPECT_EQ(img->width(), c.w) << c.id;
        EXPECT_EQ(img->height(), c.h) << c.id;
        EXPECT_TRUE(all_pixels(*img, c.c)) << c.id << " " << show(img->get_at(0, 0));
    }

    SpriteMap icons = build_icon_imgs(paths);
    // The expected yellow comes from ball_1.png; black would mean ball1.png was read instead.
    for (Case c : {Case{"ball1", 80, 80, {200, 200, 0, 255}}, Case{"wave10", 80, 80, {1, 2, 3, 255}},
                   Case{"ball2", 80, 80, PLACEHOLDER}}) {
        const Surface* img = find_sprite(icons, c.id);
        ASSERT_NE(img, nullptr) << c.id;
        EXPECT_EQ(img->width(), c.w) << c.id;
        EXPECT_EQ(img->height(), c.h) << c.id;
        EXPECT_TRUE(all_pixels(*img, c.c)) << c.id << " " << show(img->get_at(0, 0));
    }
}

TEST(Sprites, AnIdNoTableHoldsFindsNothing) {
    TempDir dir;
    const Paths paths = Paths::from_base(dir.path());
    SpriteMap palette = build_palette_imgs(paths);
    SpriteMap icons = build_icon_imgs(paths);
    // These look close to real keys: cube10 falls in the gap between cube9 and cube11, ball_1 is a
    // file name without its ending, and block.png is a file name where the id is block.
    for (const char* id : {"nosuch", "", "cube10", "ball_1", "block.png"}) {
        EXPECT_EQ(find_sprite(palette, id), nullptr) << id;
        EXPECT_EQ(find_sprite(icons, id), nullptr) << id;
    }
    // The palette and the icons do not share ids.
    EXPECT_EQ(find_sprite(icons, "block"), nullptr);
    EXPECT_EQ(find_sprite(palette, "cube7"), nullptr);
}

}  // namespace
