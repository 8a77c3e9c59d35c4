/*
 * Finds one font file through fontconfig when constructed, then turns text into Surfaces with
 * SDL_ttf. render asks open for the font of a size, and open keeps each answer in fonts_, failures
 * included, so a size is tried only once. SDL_ttf must stay up for as long as the object lives,
 * since its destructor closes the fonts.
 */
#include "media/system_font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace {

void close_font(_TTF_Font* f) { TTF_CloseFont(f); }

// The file fontconfig picks for a pattern; fontconfig answers with its default
// font when nothing of that name is installed.
std::string match_font_file(const char* pattern_text) {
    // Stays empty if any step below fails, and open then loads nothing.
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
    if (pattern) {
        // Both substitutions have to run before the match: they apply the configured rules and
        // fill in what the pattern leaves unsaid.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

}  // namespace

SystemFont::SystemFont() {
    // SDL_ttf may already be up, and its initialisations are counted, so it is started only when
    // needed.
    if (!TTF_WasInit()) TTF_Init();
    file_ = match_font_file("segoeui:bold");
}

SystemFont::~SystemFont() { fonts_.clear(); }

_TTF_Font* SystemFont::open(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second.get();
    _TTF_Font* font = nullptr;
    if (!file_.empty() && size > 0 && TTF_WasInit()) {
        font = TTF_OpenFont(file_.c_str(), size);
        // A regular face found as a fallback is made bold by the renderer.
        if (font && !(TTF_GetFontStyle(font) & TTF_STYLE_BOLD) && file_.find("Bold") == std::string::npos)
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A null font is stored too, and its deleter is never called for null.
    fonts_.emplace(size, std::unique_ptr<_TTF_Font, void (*)(_TTF_Font*)>(font, close_font));
    return font;
}

Surface SystemFont::render(const std::string& utf8, int size, Color colour) {
    if (utf8.empty()) return {};
    _TTF_Font* font = open(size);
    if (!font) return {};
    // Only the colour's red, green and blue are used: the text is drawn at full alpha whatever
    // colour.a says.
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!raw) return {};
    // Brings the text to the format Surface::create uses, so that both kinds of image take the
    // same paths when drawn. The conversion is a new surface, so raw is freed whether or not it
    // worked.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!converted) return {};
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_BLEND);
    return Surface::adopt(converted);
}
