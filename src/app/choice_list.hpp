#pragma once

#include <optional>
#include <string>
#include <vector>

#include "media/event.hpp"
#include "media/rect.hpp"
#include "media/surface.hpp"

class SystemFont;

// A list to choose one line from, over the screen: the editor's earlier
// versions of a level and the level list's deleted levels. While it shows it
// takes the input: a click on a line or Return chooses, Up and Down move the
// highlight, the wheel scrolls, Escape, the key that opened it or a click
// outside closes it, and a button release still reaches the screen.
class ChoiceList {
public:
    void open(std::string title, std::vector<std::string> lines, std::string when_empty);
    void close() { shown_ = false; }
    bool shown() const { return shown_; }

    struct Outcome {
        bool taken = false;                  // the event was the list's
        std::optional<std::size_t> chosen;   // the line chosen; the list is closed then
    };
    // open_key is the key (with Ctrl) that opened the list; it closes it.
    Outcome handle(const Event& e, Keycode open_key, bool ctrl);
    void draw(Surface& screen, SystemFont& font, Point pointer) const;

private:
    std::optional<std::size_t> line_at(Point p) const;
    Rect line_rect(std::size_t i) const;
    void show_highlight();

    bool shown_ = false;
    std::string title_;
    std::vector<std::string> lines_;
    std::string when_empty_;
    std::size_t highlight_ = 0;
    std::size_t first_ = 0;  // the first line shown
};
