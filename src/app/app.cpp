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
    std::shared_ptr<Scene> current = scene;
    if (!current || !current->covers(screen)) screen.fill(DARK);
    drawn_ = scene;
    if (current) current->draw(screen);
}

App::FrameEnd App::run_frame(const std::vector<Event>& batch, Surface& screen) {
    if (handle_events(batch) == FrameEnd::Quit) return FrameEnd::Quit;
    update();
    draw(screen);
    return FrameEnd::Continue;
}

App::Shown App::run_shown_frame(const std::vector<Event>& batch, bool window_touched, Surface& screen) {
    // Asked before the update: a still scene's update keeps the picture that
    // its state before it gave, which is the one on the screen.
    const bool keep = batch.empty() && !window_touched && scene && scene == drawn_.lock() && scene->is_still();
    if (handle_events(batch) == FrameEnd::Quit) return Shown::Quit;
    update();
    if (keep && scene == drawn_.lock()) return Shown::Kept;
    draw(screen);
    return Shown::Drawn;
}

void App::run(Window& window, FrameClock& clock, const BatchObserver& on_batch) {
    for (long long frame = 1;; ++frame) {
        std::vector<Event> batch = window.poll_events();
        if (on_batch) on_batch(frame, batch);
        switch (run_shown_frame(batch, window.take_touched(), window.screen())) {
        case Shown::Quit: quit_process(0);
        case Shown::Drawn: window.present(); break;
        case Shown::Kept: break;
        }
        clock.tick();
    }
}
