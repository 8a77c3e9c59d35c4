#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "media/surface.hpp"

// The program's display font: one picture per character, scaled to the text
// height and tinted, with every scaled glyph kept for the rest of the run.
class BitmapFont {
public:
    static constexpr std::string_view CHARS = "abcdefghijklmnopqrstuvwxyz0123456789%";
    static constexpr int CAP_H = 86;
    // How high each glyph is drawn relative to CAP_H; this, not the height of
    // its file, decides the drawn height.
    static int native_height(char32_t ch);

    // Loads the glyph pictures from font_dir; missing files are skipped.
    explicit BitmapFont(const std::filesystem::path& font_dir);

    // The glyph of ch at height h in colour, kept for the rest of the run and
    // read-only to callers; nullptr when ch has no picture.
    const Surface* get(char32_t ch, int h, Color colour);

    // A new transparent picture h pixels high holding text laid out in colour.
    Surface render_surf(std::string_view text, int h, Color colour);

    // Draws text so that the point named by anchor lies at (cx, cy).
    void draw_text(Surface& surf, std::string_view text, int size, Color colour, int cx, int cy,
                   Anchor anchor = Anchor::Center);

    // How many glyphs have been scaled and tinted so far.
    std::size_t cache_size() const { return cache_.size(); }

private:
    std::map<char32_t, Surface> raw_;
    std::map<std::tuple<char32_t, int, std::uint32_t>, Surface> cache_;
};

// The code points of a UTF-8 string; each byte of a broken sequence counts as
// one replacement character.
std::u32string utf8_code_points(std::string_view text);
