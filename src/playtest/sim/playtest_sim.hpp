#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "media/rect.hpp"
#include "playtest/sim/physics.hpp"
#include "playtest/sim/play_colors.hpp"
#include "playtest/sim/play_world.hpp"
#include "storage/level/level_ref.hpp"

// Frames between a death and the restart, and of the completion animation.
constexpr int DEAD_WAIT = 60;
constexpr int COMPLETED_WAIT = 90;

// The most points the wave trail keeps.
constexpr std::size_t TRAIL_MAX = 20;

// "cube", "ship", "ball" or "wave".
std::string_view mode_id(GameMode m);

// One square of the death burst.
struct DeathParticle {
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    int life = 30;
    Color color = PLAY_DEATH_PARTICLE;
};

struct TrailPoint {
    double x = 0.0;
    double y = 0.0;
};

// Everything a restart puts back.
struct PlayerState {
    double px = 0.0;
    double py = 0.0;
    double vy = 0.0;
    double angle = 0.0;  // clockwise drawing angle in degrees
    bool dead = false;
    int dead_timer = 0;
    std::set<int> orb_used;
    bool on_ground = false;
    bool jump_used = false;
    bool gravity_flipped = false;
    GameMode gamemode = GameMode::Cube;
    std::optional<double> ship_ceil_y;
    std::set<int> portal_used;
    // Oldest first. A vector, so that copying a run whose trail is empty
    // costs nothing.
    std::vector<TrailPoint> trail;
    bool completed = false;
    int completed_timer = 0;
    std::vector<DeathParticle> death_particles;
};

// How finely a state key tells reals apart, by mode (GameMode's order): the
// step of the grid a height or a vertical speed is put on, 0 to keep its
// exact bits.
struct StateGrid {
    std::array<double, 4> py_step{};
    std::array<double, 4> vy_step{};
};

// What decides how a run goes on, a grid cell of it: two runs of one world
// in the same frame (so at the same place along the course) whose keys are
// equal go on alike, exactly so on a grid of exact bits.
struct StateKey {
    std::uint64_t py = 0;
    std::uint64_t vy = 0;
    std::uint64_t ceil = 0;
    std::uint64_t used = 0;
    std::uint32_t flags = 0;
    bool operator==(const StateKey&) const = default;
};

struct StateKeyHash {
    std::size_t operator()(const StateKey& k) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::uint64_t v : {k.py, k.vy, k.ceil, k.used, std::uint64_t{k.flags}}) {
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return static_cast<std::size_t>(h ^ (h >> 33));
    }
};

// What a frame asks of the scene around the simulation.
enum class FrameOutcome {
    Continue,
    Restarted,  // the player was put back at the start: the music starts again
    Finished,   // the completion animation has ended: hand back to the editor
};

// One play-test run of a level, without any media: the world, the player,
// the controls and the three run states (running, dead, completed). The scene
// feeds it presses and releases, calls update() once per frame, plays the
// music it asks for and draws what it holds.
//
// The world is shared, never copied: a copy of a run is another run of the
// same level from the same moment, and costs only the player and controls.
class PlaytestSim {
public:
    // Builds the world and puts the player at the start. Starting the music
    // is the caller's business.
    explicit PlaytestSim(const LevelData& level);
    // A run in a world built once for several runs.
    explicit PlaytestSim(std::shared_ptr<const PlayWorld> world);

    // The jump control (Space, Up or the left button) went down: it is held,
    // counts as a press for the next running frame, and uses an orb in reach
    // at once.
    void press();
    // Any of the three controls went up; they share the one flag.
    void release();

    // Makes this moment of the run the one every restart after a death puts
    // the player back to, instead of the start: for practising one part of
    // a level. The controls stay as they are held.
    void restart_here();

    // One frame in exactly one of the run states.
    FrameOutcome update();

    Rect player_rect() const;
    Rect kill_box() const;

    const PlayWorld& world() const { return *world_; }
    // Plays on in another world. A search hands over the shapes near the
    // player only, which play there exactly as the whole level does; the
    // orbs and portals keep their places in their lists.
    void move_to_world(std::shared_ptr<const PlayWorld> world) { world_ = std::move(world); }
    // The ceiling where it stands now: each running frame places it for the mode.
    const Rect& ceil_rect() const { return ceil_; }

    // Plays on in another stretch of the same whole world, from the stretch
    // `from` it plays in now: the used orbs and portals take their places in
    // the new one's lists, and those not in it are left behind for good.
    void move_to_slice(const PlayWorld::Slice& from, const PlayWorld::Slice& to);

    // This run's state as a key, on the grid.
    StateKey state_key(const StateGrid& grid) const;
    // Whether this run and another of the same world go on alike from here:
    // everything the steps read is equal.
    bool goes_on_like(const PlaytestSim& other) const;
    // Drops what can no longer change the run, so that runs alike compare
    // equal and copy without allocating: the orbs and portals left behind
    // for good from the used sets, and the trail and the death burst, which
    // are only drawn. For searches, which replay the run they report afresh.
    void drop_history();

    // Readable by drawing and tests; tests may also set up a situation here.
    PlayerState player;
    bool jump_held = false;
    bool jump_pressed = false;
    double cam_x = 0.0;

    // The fixed view: screen pixels per world pixel, and the screen y of world y 0.
    static constexpr double zoom = 1.3;
    static constexpr int world_offset_y = -178;

private:
    void reset_player();
    void restart();
    void try_jump();
    void try_orb();
    void check_portals();
    void update_ship_ceiling();

    void step_physics();
    void step_cube();
    void step_ship();
    void step_ball();
    void step_wave();

    // The sub-steps every mode shares. Those that return bool return true
    // when the step has ended (a death or the completion).
    bool advance_and_test_end_wall();
    bool side_crash(bool skip_ceiling);
    bool hazard_hit();
    void ground_probe(bool over_head);
    void follow_camera();

    void die(bool burst);
    void complete();
    void create_death_particles();

    // Entry i of the world's solids, the ceiling where it stands now.
    const Rect& solid(std::size_t i) const { return i == world_->ceil_index() ? ceil_ : world_->solids[i]; }

    std::shared_ptr<const PlayWorld> world_;
    Rect ceil_;

    // Where restarts begin when not at the start (restart_here).
    struct Checkpoint {
        PlayerState player;
        Rect ceil;
        double cam_x = 0.0;
    };
    std::shared_ptr<const Checkpoint> restart_at_;

    // Room for the places of the shapes near the player, found again for
    // each walk on a long level. A copy of a run starts with none, so that
    // copying stays cheap.
    struct Scratch {
        std::vector<std::size_t> places;
        Scratch() = default;
        Scratch(const Scratch&) {}
        Scratch& operator=(const Scratch&) { return *this; }
    };
    Scratch near_;
};
