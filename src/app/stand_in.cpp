/*
 * Draws a fixed background, loaded once at construction, under two centred texts; update() only
 * advances the frame count that draw() reads.
 */
#include "app/stand_in.hpp"

#include "content/world.hpp"
#include "media/color.hpp"
#include "media/pictures.hpp"
#include "text/bitmap_font.hpp"

StandInScene::StandInScene(App& app)
    : app_(app), bg_(load_img(app.res.paths.sprites / "editorandgame" / "other" / "bg.png", Size{WIDTH, HEIGHT})) {}

// The second text shows for counts 0 to 29 and hides for 30 to 59.
void StandInScene::update() { ++frame_; }

void StandInScene::draw(Surface& screen) {
    screen.blit(bg_, 0, 0);
    app_.res.font.draw_text(screen, "Zandrilo", 52, WHITE, WIDTH / 2, 320);
    // A slow blink counted in frames shows the loop running.
    if ((frame_ / 30) % 2 == 0) app_.res.font.draw_text(screen, "Coming soon", 22, DIM, WIDTH / 2, 390);
}
