#pragma once

#include <string_view>

#include "media/event.hpp"
#include "media/surface.hpp"

class SystemFont;
struct ScreenControls;

// The F1 help of a screen: every control of the screen from the controls
// table, over the screen's own picture. While it shows it takes the input:
// F1 or Escape hides it and does nothing else, a button release still
// reaches the screen (so that a drag ends), and the rest is dropped. Hidden,
// the screen draws and behaves exactly as without it.
class HelpOverlay {
public:
    explicit HelpOverlay(std::string_view scene);

    bool shown() const { return shown_; }
    // True when the event was the help's: F1 shows or hides it, and while it
    // shows every event but a button release is.
    bool handle(const Event& e);
    // Over whatever the screen drew, while shown.
    void draw(Surface& screen, SystemFont& font);

private:
    const ScreenControls* controls_ = nullptr;
    bool shown_ = false;
    Surface picture_;  // made the first time it shows
};
