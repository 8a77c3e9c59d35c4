#pragma once

#include <map>
#include <memory>
#include <string>

#include "media/surface.hpp"

struct _TTF_Font;

// The system's bold sans font ("segoeui" bold, or fontconfig's default when the
// system has no such font), opened once per size. With no font at all,
// render() gives an empty Surface and callers draw nothing.
class SystemFont {
public:
    SystemFont();
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // Anti-aliased text on a transparent image as high as the font's line;
    // empty when no font is available or the text is empty.
    Surface render(const std::string& utf8, int size, Color colour);

    const std::string& file() const { return file_; }

private:
    _TTF_Font* open(int size);
    std::string file_;
    std::map<int, std::unique_ptr<_TTF_Font, void (*)(_TTF_Font*)>> fonts_;
};
