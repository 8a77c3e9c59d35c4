/*
 * Replays scripted input on a fresh simulation and records the player's centre before the first
 * frame and again after each frame, along with where each press came. Window widths are filled in
 * by a separate step, once the presses exist.
 */
#include "playtest/solver/route.hpp"

#include "playtest/sim/play_run.hpp"
#include "playtest/sim/playtest_sim.hpp"

Route route_of(const LevelData& level, const std::vector<ScriptedEvent>& events) {
    Route route;
    PlaytestSim sim(level);
    const auto centre = [&sim] {
        const Rect box = sim.player_rect();
        return Route::Point{box.x + box.w / 2.0, box.y + box.h / 2.0};
    };
    route.path.push_back(centre());
    // With no events this is 0, so the end wall check applies from frame 1; otherwise a run past
    // the wall goes on until its last input's frame is behind it.
    const long long last = events.empty() ? 0 : events.back().frame;
    play_run(sim, events, 10'000'000 - 1,
             {.before =
                  [&](const PlaytestSim&, long long, const FrameControls& controls) {
                      // Where the player stands when each press comes.
                      for (int i = 0; i < controls.presses; ++i) route.presses.push_back({centre(), std::nullopt});
                      return true;
                  },
              .after =
                  [&](const PlaytestSim& now, long long f) {
                      route.path.push_back(centre());
                      // Past its last input a run that neither dies nor
                      // completes has gone past the end wall.
                      return !(f > last && now.player_rect().x > now.world().end_wall_rect.right());
                  }});
    return route;
}

void set_press_windows(Route& route, const std::vector<PressWindow>& windows) {
    // Pairs by position and stops at the shorter list; a press left over keeps the window it had.
    for (std::size_t i = 0; i < route.presses.size() && i < windows.size(); ++i)
        route.presses[i].window = windows[i].free_width();
}
