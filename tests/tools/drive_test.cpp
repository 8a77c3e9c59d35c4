/*
 * Runs the tool's drive command on small scripts of numbered frames and checks its exit status,
 * its error text and the files it leaves behind. Each test writes its script and any level into
 * its own folder, runs the tool one or more times on the same base folder, and then looks at the
 * shots and levels on disk. Status 1 stands for a run in which a requested shot was not made, and
 * status 2 for a script or an option that was refused before running. Where a refusal is tested,
 * the message is matched by a part of it, while folders are compared by their full list of names.
 */
#include <sys/stat.h>

#include <cstdint>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/image.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_load_save.hpp"
#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

class DriveTool : public tool_run::BaseFolderTest {};

TEST_F(DriveTool, RunsToTheLastScriptedFrameAndWritesTheShotsItReached) {
    // The last event is at frame 4, so without --frames the run ends there. The shot at 4 is made,
    // and the one at 5 is never reached, which gives status 1 and names the file.
    std::string script = write("s.txt", "# a session\n1 move 10 10\n4 key Escape\n");
    auto r = run("drive", {script, "--base", base, "--shot", "4:" + path("four.png"), "--shot", "5:" + path("five.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("five.png"), std::string::npos) << r.err;
    auto shot = load_image(path("four.png"));
    // ASSERT, because the lines below use the image and must not run without one.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
    EXPECT_FALSE(std::filesystem::exists(path("five.png")));

    // The same script with --frames 5 runs one frame past its last event, so the shot that failed
    // above is now made.
    r = run("drive", {script, "--base", base, "--frames", "5", "--shot", "5:" + path("five.png")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(path("five.png")));
}

TEST_F(DriveTool, AQuitEndsTheRunAsTheProgramDoes) {
    std::string script = write("s.txt", "2 quit\n");
    // The program closes in frame 2, so that frame gives no picture, while the shot of frame 1,
    // taken before the quit, stays on disk.
    auto r = run("drive", {script, "--base", base, "--shot", "1:" + path("one.png"), "--shot", "2:" + path("two.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::exists(path("one.png")));
    EXPECT_FALSE(std::filesystem::exists(path("two.png")));
}

// After a quit the script goes on with a new program on the same folder,
// as a user starting it again, and as a storm's printed script needs: the
// close kept the edit, and the new program starts on the title screen.
TEST_F(DriveTool, FramesAfterAQuitRunANewProgramOnTheSameFolder) {
    const std::string level = base + "/levels/level1.json";
    // No objects to begin with, so a block found at the end can only come from the scripted click.
    std::ofstream(level) << "{\"name\": \"L\", \"objects\": []}";
    // A block at cell (3, 9) and the close; then the new program's frames, a
    // key and a click on the title screen.
    std::string script = write("s.txt",
                               "1 move 280 510\n2 down left\n3 up left\n4 quit\n5 key a\n"
                               "6 move 550 420\n7 down left\n8 up left\n");
    // The shot at frame 4 is asked for on purpose: it falls on the quit and cannot be made, hence
    // status 1, yet the shots at 5 and 8 from the new program still are.
    auto r = run("drive", {script, "--base", base, "--open", level, "--shot", "4:" + path("four.png"), "--shot",
                           "5:" + path("five.png"), "--shot", "8:" + path("eight.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("four.png: the program was closed in it"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("four.png")));
    EXPECT_TRUE(std::filesystem::exists(path("five.png")));
    EXPECT_TRUE(std::filesystem::exists(path("eight.png")));
    const std::string text = read_bytes(level);
    // The click at x 280 is in column 3, as (280 - 70) / 60 is 3.5. Nothing in the script presses
    // save, so the column is in the file only because the close wrote it.
    EXPECT_NE(text.find("\"gx\": 3"), std::string::npos) << text;
}

// The arguments after drive, and a part of the message they must bring on the error output.
struct UsageCase {
    std::vector<std::string> args;
    const char* says;
};

TEST_F(DriveTool, BadScriptsAndUsageAreErrorsWithStatusTwo) {
    std::string good = write("good.txt", "1 quit\n");
    std::string bad = write("bad.txt", "1 move 1 1\n\n3 press x\n");
    const std::vector<UsageCase> cases = {
        {{bad}, "bad.txt:3: unknown event 'press'"},
        {{}, "no SCRIPT"},
        {{good, "--frames", "x"}, "--frames"},
        {{good, "--shot", "0:a.png"}, "--shot"},
        {{good, "--wat"}, "unknown option"},
        {{path("missing.txt")}, "missing.txt: cannot be read: No such file or directory"},
        {{write("late.txt", "5184000 quit\n5184001 quit\n")}, "late.txt:2: expected 'FRAME EVENT' with a frame from 1 to 5184000"},
        {{write("nul.txt", std::string("1 qu\0it\n", 8))}, "nul.txt:1: unknown event 'qu\\x00it'"},
    };
    for (const UsageCase& c : cases) {
        auto r = run("drive", c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(DriveTool, WhatIsNoRegularFileIsRefusedAtOnceNotReadOrWaitedOn) {
    std::filesystem::create_directories(dir / "folder");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a tool that simply opened it would hang.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const std::string huge = write("huge.txt", "1 quit\n");
    // One byte over the limit: 128 MiB is 134217728 bytes and the file gets 134217729. Its first
    // line is a good script, so the size is the only reason to refuse it.
    std::filesystem::resize_file(huge, (std::uintmax_t{128} << 20) + 1);
    const std::vector<UsageCase> cases = {
        {{path("folder")}, "folder: cannot be read: is a folder"},
        {{path("fifo")}, "fifo: cannot be read: is not a regular file"},
        {{"/dev/zero"}, "/dev/zero: cannot be read: is not a regular file"},
        {{huge}, "huge.txt: cannot be read: is larger than 128 MiB"},
    };
    for (const UsageCase& c : cases) {
        auto r = run("drive", c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// --open opens a level as 'zandrilo LEVEL' does: what is no level file is
// refused and nothing is written to it or beside it, whatever the script
// does (here an edit and the window's close, which would save).
TEST_F(DriveTool, OpenRefusesWhatIsNoLevelFileAndWritesNothingBesideIt) {
    namespace fs = std::filesystem;
    // A folder apart from the script and the base, so that its list of names can be compared
    // exactly after each run.
    const fs::path beside = dir / "beside";
    fs::create_directories(beside);
    const fs::path fifo = beside / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(beside / "folder.json");
    // A link to itself, which can never be resolved.
    fs::create_symlink("loop.json", beside / "loop.json");
    fs::create_symlink("/dev/zero", beside / "zero.json");
    // Its target does not exist. A save that followed the link would make gone.json, and the list
    // of names below would show it.
    fs::create_symlink("gone.json", beside / "dangling.json");
    const std::string script = write("s.txt", "1 move 280 516\n2 down left\n3 up left\n4 quit\n");
    for (const char* name : {"pipe.json", "folder.json", "loop.json", "zero.json", "dangling.json"}) {
        SCOPED_TRACE(name);
        const auto r = run("drive", {script, "--base", base, "--open", (beside / name).string()});
        // A refused level does not fail the run: the script plays to its end with status 0, and
        // the refusal shows only in the message that starts with the path.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find((beside / name).string() + ": "), std::string::npos) << r.err;
        EXPECT_EQ(names_in(beside),
                  (std::set<std::string>{"pipe.json", "folder.json", "loop.json", "zero.json", "dangling.json"}));
        // The list above would not show a file saved inside this folder, so it is looked into
        // separately.
        EXPECT_TRUE(names_in(beside / "folder.json").empty());
    }
}

// A file not there yet, in a folder that takes files, is a new level named
// after it, made by the first save; a missing folder stays an error.
TEST_F(DriveTool, OpenOnANewFileMakesItAtTheFirstSave) {
    namespace fs = std::filesystem;
    const fs::path level = dir / "courses" / "Canyon Run.json";
    // Only the folder is made. The level itself must be missing for the test to mean anything.
    fs::create_directories(level.parent_path());
    const std::string look = write("look.txt", "1 move 10 10\n2 quit\n");
    auto r = run("drive", {look, "--base", base, "--open", level.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(level)) << "a look and the close make no file";

    // Ctrl+S with no edit before it: an explicit save makes the file even when nothing was
    // changed, unlike the close above.
    const std::string save = write("save.txt", "1 hold ctrl\n2 key s\n3 release ctrl\n");
    r = run("drive", {save, "--base", base, "--open", level.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const LevelDataRef saved = load_level(level);
    // Has to hold before the name is read, as the name means something only for a level that could
    // be loaded.
    ASSERT_EQ(saved->file_state().state, LevelFileState::State::Readable);
    EXPECT_EQ(level_name_text(*saved), "Canyon Run");
    // The level was saved at the path given and no second copy went into the base folder's own
    // levels.
    EXPECT_TRUE(names_in(dir / "base" / "levels").empty());

    const fs::path nowhere = dir / "no such folder" / "new.json";
    r = run("drive", {save, "--base", base, "--open", nowhere.string()});
    EXPECT_NE(r.err.find(nowhere.string() + ": cannot be read: No such file or directory"), std::string::npos) << r.err;
    // The script presses save here too, and that must not make the missing folder.
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

}  // namespace
