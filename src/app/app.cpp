#include "app/app.hpp"

#include <cstdlib>

#include "app/constants.hpp"
#include "app/stand_in.hpp"
#include "media/window.hpp"

App::App(Resources& resources) : res(resources) {
    scene = std::make_shared<StandInScene>(*this);
}

App::FrameEnd App::run_frame(const std::vector<Event>& batch, Surface& screen) {
    for (const Event& e : batch) {
        if (e.type == EventType::Quit) return FrameEnd::Quit;
        // Held by value: a scene that replaces itself while handling the
        // event stays alive until its call returns.
        std::shared_ptr<Scene> current = scene;
        if (current) current->handle_event(e);
    }
    if (std::shared_ptr<Scene> current = scene) current->update();
    // The whole screen, even where a scene left a clip behind.
    screen.set_clip(std::nullopt);
    screen.fill(DARK);
    if (std::shared_ptr<Scene> current = scene) current->draw(screen);
    return FrameEnd::Continue;
}

void App::run(Window& window, FrameClock& clock) {
    for (;;) {
        std::vector<Event> batch = window.poll_events();
        if (run_frame(batch, window.screen()) == FrameEnd::Quit) {
            // Closing the window ends the process at once: nothing is saved.
            quit_process(0);
        }
        window.present();
        clock.tick();
    }
}
