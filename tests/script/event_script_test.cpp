/*
 * Checks the text form of input events in both directions. Script text is parsed into frames, and
 * replay_frame turns one frame into a batch of events while a ReplayState carries pointer, held
 * buttons and modifiers onward, so a session's frames are replayed in order with one state. Other
 * tests cover the older words, the line numbers in errors, and a recorded session that must come
 * back as the same batches.
 */
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "script/event_script.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace {

// Replays one frame into the caller's state, which the tests look at afterwards. A script that
// does not parse fails the test and gives an empty batch; ASSERT_TRUE would not compile here, as
// the function returns a value.
std::vector<Event> only_frame(const std::string& text, long long frame, ReplayState& state) {
    std::string error;
    auto script = parse_event_script(text, error);
    EXPECT_TRUE(script) << error;
    if (!script) return {};
    return replay_frame(script->frames[frame], state);
}

TEST(EventScript, ButtonsActAtThePointerAndMotionCarriesTheHeldButtons) {
    ReplayState state;
    auto batch = only_frame("3 move 100 200\n3 down left\n3 move 110 210\n3 down right\n3 up left\n3 move 5 6\n"
                            "3 wheel -2\n",
                            3, state);
    ASSERT_EQ(batch.size(), 7u);
    EXPECT_EQ(batch[1].type, EventType::MouseDown);
    // The down line names no position, so the event takes that of the move before it. The wheel at
    // the end gets 5, 6 in the same way.
    EXPECT_EQ((Point{batch[1].x, batch[1].y}), (Point{100, 200}));
    EXPECT_TRUE(batch[2].held_left);
    EXPECT_FALSE(batch[2].held_right);
    EXPECT_EQ(batch[4].type, EventType::MouseUp);
    EXPECT_EQ(batch[4].x, 110);
    EXPECT_FALSE(batch[5].held_left);
    // Right went down before left came up, so releasing one button must not clear the other.
    EXPECT_TRUE(batch[5].held_right);
    EXPECT_EQ(batch[6].wheel_y, -2);
    EXPECT_EQ((Point{batch[6].x, batch[6].y}), (Point{5, 6}));
    EXPECT_EQ(state.pointer, (Point{5, 6}));
    EXPECT_TRUE(state.held.right);
}

TEST(EventScript, TextJoinsItsKeyAndModifiersFollowTheScript) {
    ReplayState state;
    auto batch = only_frame("1 hold ctrl\n1 key s\n1 keyup s\n1 text \\sa\\\\b\\x41\n1 key Space\n1 text \\s\n", 1, state);
    // Six lines give three events: hold only changes the modifiers, and each text joins a key
    // press before it. What remains is s down, s up and Space down.
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0].key, 's');
    EXPECT_EQ(batch[0].text, " a\\bA");  // past the release, onto its press
    EXPECT_EQ(batch[2].key, keys::SPACE);
    EXPECT_EQ(batch[2].text, " ");
    EXPECT_TRUE(state.mods.ctrl);
    EXPECT_FALSE(state.mods.shift);
}

TEST(EventScript, TheOlderPlayTestWordsReadAsTheLinesTheyStandFor) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"space_down", "key Space"}, {"space_up", "keyup Space"}, {"up_down", "key Up"}, {"up_up", "keyup Up"},
        {"mouse_down", "down left"}, {"mouse_up", "up left"},     {"escape", "key Escape"},
    };
    for (const auto& [old, now] : cases) {
        std::string why;
        auto step = parse_script_step(old, why);
        ASSERT_TRUE(step) << old << ": " << why;
        EXPECT_EQ(step_words(*step), now);
        // The older words stand alone: an added argument makes the step malformed.
        EXPECT_FALSE(parse_script_step(std::string(old) + " 1", why)) << old;
    }
}

struct BadLine {
    const char* text;
    const char* error_start;
};

// Comment and blank lines are counted too, so a bad line after a note and an empty line is
// reported as 3. That line is bad for its frame 0, as frames start at 1.
TEST(EventScript, AMalformedLineIsReportedWithItsNumber) {
    const std::vector<BadLine> cases = {
        {"1 move 1\n", "1: "},
        {"# note\n\n0 quit\n", "3: "},
        {"1 quit\nx key a\n", "2: "},
        {"1 key Hyper\n", "1: unknown key"},
        {"1 down thumb\n", "1: "},
        {"1 jump\n", "1: unknown event"},
        {"1 text bad\\q\n", "1: "},
        {"1 text end\\x4\n", "1: "},
        {"1\n", "1: no event"},
        {"1 hold alt\n", "1: "},
    };
    for (const BadLine& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_event_script(c.text, error)) << c.text;
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(EventScript, ARecordedSessionReplaysToTheSameBatches) {
    std::vector<std::vector<Event>> frames = {
        {Event::motion(10, 20), Event::mouse_down(10, 20, 1), Event::motion(30, 40, true)},
        {},
        {Event::motion(35, 45, true), Event::mouse_up(35, 45, 1), Event::key_down('e', "e"), Event::key_up('e'), Event::key_down(keys::UNKNOWN, "é"),
         Event::key_down(keys::SPACE, " "), Event::wheel(-1), Event::key_down(keys::UNKNOWN)},
        {Event::key_down('s'), Event::quit()},
    };
    frames[2].back().key = 1073741882;  // a key with no name of its own
    // Entry 6 is the wheel event. Replay puts it at the pointer, last moved to 35, 45, so the
    // expected event needs that position.
    frames[2][6].x = 35;
    frames[2][6].y = 45;
    TempDir dir;
    const auto file = dir / "session.txt";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        EventRecorder recorder(out);
        for (std::size_t f = 0; f < frames.size(); ++f)
            recorder.record(static_cast<long long>(f + 1), frames[f], Modifiers{false, f == 3, false});
        // Closing flushes the buffered text, so it has to come before the file is read back.
        std::fclose(out);
    }
    const std::string text = read_bytes(file);
    std::string error;
    auto script = parse_event_script(text, error);
    ASSERT_TRUE(script) << error << "\n" << text;
    // One state serves all frames: the button pressed in frame 1 is still held when frame 3
    // begins.
    ReplayState state;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        auto batch = replay_frame(script->frames[static_cast<long long>(f + 1)], state);
        ASSERT_EQ(batch.size(), frames[f].size()) << "frame " << f + 1 << "\n" << text;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const Event& a = batch[i];
            const Event& b = frames[f][i];
            EXPECT_EQ(a.type, b.type) << f << ":" << i;
            EXPECT_EQ(a.key, b.key) << f << ":" << i;
            EXPECT_EQ(a.text, b.text) << f << ":" << i;
            EXPECT_EQ(a.button, b.button) << f << ":" << i;
            EXPECT_EQ(a.wheel_y, b.wheel_y) << f << ":" << i;
            // Position and held buttons are compared for pointer events alone, not for key and
            // quit events.
            if (a.type != EventType::KeyDown && a.type != EventType::KeyUp && a.type != EventType::Quit) {
                EXPECT_EQ(a.x, b.x) << f << ":" << i;
                EXPECT_EQ(a.y, b.y) << f << ":" << i;
                EXPECT_EQ(a.held_left, b.held_left) << f << ":" << i;
            }
        }
        if (f == 3) {
            EXPECT_TRUE(state.mods.ctrl);
        }
    }
}

}  // namespace
