// The editor left alone is still: the window's loop keeps its picture and
// draws nothing until something happens, and then draws the right picture.
#include <chrono>
#include <cstring>
#include <thread>
#include <string>

#include <gtest/gtest.h>

#include "editor_support.hpp"
#include "media/image.hpp"

namespace {

constexpr Color UNDRAWN{255, 0, 255, 255};

// Whether two pictures show the same colours everywhere.
bool same_picture(const Surface& a, const Surface& b) {
    Surface scratch_a, scratch_b;
    const PixelRows ra = xrgb_rows(a, scratch_a), rb = xrgb_rows(b, scratch_b);
    if (!ra.data || !rb.data || ra.width != rb.width || ra.height != rb.height) return false;
    for (int y = 0; y < ra.height; ++y)
        for (int x = 0; x < ra.width; ++x) {
            std::uint32_t pa = 0, pb = 0;
            std::memcpy(&pa, ra.data + std::ptrdiff_t{y} * ra.pitch + x * 4, 4);
            std::memcpy(&pb, rb.data + std::ptrdiff_t{y} * rb.pitch + x * 4, 4);
            if ((pa & 0x00FFFFFF) != (pb & 0x00FFFFFF)) return false;
        }
    return true;
}

class StillEditor : public EditorSession {
protected:
    // One frame as the window's loop runs it.
    App::Shown shown_frame(const std::vector<Event>& batch = {}) {
        return app().run_shown_frame(batch, false, screen());
    }
    // The picture a frame drawn in full would show now.
    Surface full_picture() {
        Surface expected = Surface::create_opaque(WIDTH, HEIGHT);
        app().draw(expected);
        return expected;
    }
};

TEST_F(StillEditor, DrawsNothingUntilAnEventThenTheRightPicture) {
    open(R"({"name": "S", "objects": [{"id": "block", "gx": 2, "gy": 5}], "settings": {}})");
    ASSERT_TRUE(run("1 move 640 30\n"));
    // From here on any pixel the loop draws shows.
    screen().fill(UNDRAWN);
    for (int f = 0; f < 120; ++f) ASSERT_EQ(shown_frame(), App::Shown::Kept) << f;
    EXPECT_EQ(screen().get_at(400, 300), UNDRAWN);
    EXPECT_EQ(screen().get_at(5, 5), UNDRAWN);

    // The pointer moves over an empty cell: the preview shows under it.
    program().platform.pointer_pos = Point{400, 300};
    ASSERT_EQ(shown_frame({Event::motion(400, 300)}), App::Shown::Drawn);
    EXPECT_TRUE(same_picture(screen(), full_picture()));
    screen().fill(UNDRAWN);
    EXPECT_EQ(shown_frame(), App::Shown::Kept);
    EXPECT_EQ(screen().get_at(400, 300), UNDRAWN);

    // A held button drags or paints with the pointer: every frame is drawn.
    program().platform.held.left = true;
    EXPECT_EQ(shown_frame(), App::Shown::Drawn);
    EXPECT_EQ(shown_frame(), App::Shown::Drawn);
    program().platform.held.left = false;
    ASSERT_EQ(shown_frame({Event::mouse_up(400, 300, 1)}), App::Shown::Drawn);

    // A status message fades frame by frame, then the editor is still again
    // and its picture is the one without the message.
    editor->show_status("Saved!");
    int drawn = 0;
    for (int f = 0; f < 200; ++f) drawn += shown_frame() == App::Shown::Drawn;
    EXPECT_EQ(editor->status_frames(), 0);
    EXPECT_EQ(drawn, 120);
    EXPECT_TRUE(same_picture(screen(), full_picture()));
}

// With the analysis shown, the picture follows what the worker publishes in
// the background, though no event comes: a user's frames never wait for it.
TEST_F(StillEditor, DrawsTheAnalysisOnceItIsPublishedThenIsStillAgain) {
    open(R"({"name": "S", "objects": [{"id": "spike", "gx": 8, "gy": 9}], "settings": {}})");
    program().platform.exact_replay = false;
    ASSERT_EQ(shown_frame({Event::key_down('r'), Event::key_up('r')}), App::Shown::Drawn);
    int kept = 0;
    for (int f = 0; f < 6000 && kept < 30; ++f) {
        if (shown_frame() == App::Shown::Kept) {
            ++kept;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            kept = 0;
        }
    }
    ASSERT_EQ(kept, 30);
    // The last picture drawn is what a full frame draws now: the analysis
    // published since the key, drawn without an event to wake the editor.
    EXPECT_TRUE(same_picture(screen(), full_picture()));
}

}  // namespace
