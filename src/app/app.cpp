#include "app/app.hpp"

#include "media/color.hpp"
#include "media/window.hpp"

App::App(Resources& resources, const SceneFactory& first_scene, const Navigation* navigation)
    : res(resources), screens(navigation) {
    if (first_scene) scene = first_scene(*this);
}

App::FrameEnd App::handle_events(const std::vector<Event>& batch) {
    for (const Event& e : batch) {
        // Held by value: a scene that replaces itself while handling the
        // event stays alive until its call returns.
        std::shared_ptr<Scene> current = scene;
        if (e.type == EventType::Quit) {
            if (!current || current->on_quit()) return FrameEnd::Quit;
            continue;
        }
        if (current) current->handle_event(e);
    }
    return FrameEnd::Continue;
}

void App::update() {
    if (std::shared_ptr<Scene> current = scene) current->update();
}

void App::draw(Surface& screen) {
    // The whole screen, even where a scene left a clip behind.
    screen.set_clip(std::nullopt);
    screen.fill(DARK);
    if (std::shared_ptr<Scene> current = scene) current->draw(screen);
}

App::FrameEnd App::run_frame(const std::vector<Event>& batch, Surface& screen) {
    if (handle_events(batch) == FrameEnd::Quit) return FrameEnd::Quit;
    update();
    draw(screen);
    return FrameEnd::Continue;
}

void App::run(Window& window, FrameClock& clock, const BatchObserver& on_batch) {
    for (long long frame = 1;; ++frame) {
        std::vector<Event> batch = window.poll_events();
        if (on_batch) on_batch(frame, batch);
        if (run_frame(batch, window.screen()) == FrameEnd::Quit) quit_process(0);
        window.present();
        clock.tick();
    }
}
