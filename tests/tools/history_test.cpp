// Earlier versions of a level as a user makes and uses them: saves and a
// close in the editor, then `zandrilo-tool history` to list and restore.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

// Checks the history command against level files that other commands have changed. Most tests
// write a small level, play a script of numbered steps into the editor with drive, then count or
// read the versions that listing prints; the last one uses fmt as the writer instead. A version
// holds what the file contained before a write, so the newest state is in the level file itself
// and not in the list. The versions method fails the test if listing fails, and its result is
// ordered oldest first, which the tests rely on when they compare by index or restore by number.
class HistoryTool : public tool_run::BaseFolderTest {
protected:
    // The version lines `history` prints, one a version.
    std::vector<std::string> versions() {
        const tool_run::Result r = run("history", {level, "--base", base});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.lines;
    }
};

TEST_F(HistoryTool, SavesAndACloseKeepEachEarlierStateAndARestoreCanBeUndone) {
    const std::string first = R"({"name": "First", "objects": []})";
    write("base/levels/level1.json", first);
    // Opened as 'zandrilo LEVEL' opens it (nothing written), a block and
    // Ctrl+S, another block and Ctrl+S, a third block and the window closed.
    const std::string script = write(
        "s.txt", "1 move 190 516\n2 down left\n3 up left\n4 hold ctrl\n5 key s\n6 release ctrl\n"
                 "7 move 250 516\n8 down left\n9 up left\n10 hold ctrl\n11 key s\n12 release ctrl\n"
                 "13 move 310 516\n14 down left\n15 up left\n16 quit\n");
    tool_run::Result r = run("drive", {script, "--base", base, "--open", level});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string closed = read_bytes(level);
    // Shows that the close wrote the level out too, so the three versions expected below come from
    // two saves and the close.
    ASSERT_NE(closed.find("\"gx\": 4"), std::string::npos) << closed;

    std::vector<std::string> lines = versions();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // Three writes leave the states before them: the untouched file, then one block, then two. The
    // three-block state is only in the level file. The space after "1 object" keeps a wrong
    // plural, "1 objects", from matching.
    const std::vector<std::string> objects = {"0 objects", "1 object ", "2 objects"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("   " + std::to_string(i + 1) + "  ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(objects[i]), std::string::npos) << lines[i];
    }
    // The size is that of the text as first written, 32 bytes, so version 1 is a byte copy and not
    // the level written out again by the editor.
    EXPECT_NE(lines[0].find(std::to_string(first.size()) + " bytes"), std::string::npos) << lines[0];

    // The oldest back; what the file held is the newest version now.
    r = run("history", {level, "--restore", "1", "--base", base});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(level), first);
    lines = versions();
    // The restore added what it replaced as version 4 and left 1 to 3 in place, which is why
    // restoring 4 brings the closed state back.
    ASSERT_EQ(lines.size(), 4u);
    r = run("history", {level, "--restore", "4", "--base", base});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(level), closed);

    // Nothing of it in the levels folder, and no version that is not there.
    EXPECT_EQ(names_in(dir / "base" / "levels"), (std::set<std::string>{"level1.json"}));
    r = run("history", {level, "--restore", "99", "--base", base});
    // A number that could be a version but isn't there ends with status 1; a number outside the
    // accepted range ends with 2, as a later test checks.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("there is no version 99"), std::string::npos) << r.err;
}

TEST_F(HistoryTool, AWriteThatChangesNoByteKeepsNoVersion) {
    write("base/levels/level1.json", R"({"name": "First", "objects": []})");
    // Ctrl stays held over both presses of s, so this is two saves with no edit between them. The
    // first changes the bytes of the handwritten text and keeps one version; the second save and
    // the quit add none.
    const std::string script = write("s.txt", "1 hold ctrl\n2 key s\n3 key s\n4 release ctrl\n5 quit\n");
    ASSERT_EQ(run("drive", {script, "--base", base, "--open", level}).status, 0);
    EXPECT_EQ(versions().size(), 1u);
}

// A save refused again and again (a read-only file) keeps what the file held
// once, prunes nothing, and no version changes when the file is then
// written in place by another program.
TEST_F(HistoryTool, FailedSavesKeepOneVersionAndAnInPlaceEditChangesNone) {
    write("base/levels/level1.json", R"({"name": "First", "objects": []})");
    const std::string two_saves = write(
        "two.txt", "1 move 190 516\n2 down left\n3 up left\n4 hold ctrl\n5 key s\n6 release ctrl\n"
                     "7 move 250 516\n8 down left\n9 up left\n10 hold ctrl\n11 key s\n12 release ctrl\n13 quit\n");
    ASSERT_EQ(run("drive", {two_saves, "--base", base, "--open", level}).status, 0);
    const std::vector<std::string> before = versions();
    ASSERT_EQ(before.size(), 2u);
    // The stored files are read directly, since the listing alone would not show a change in their
    // contents.
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "base" / "history"))
        if (e.path().extension() == ".json") kept.push_back(read_bytes(e.path()));

    std::filesystem::permissions(level, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    std::string failing = "1 move 310 516\n2 down left\n3 up left\n4 hold ctrl\n";
    // Presses s at steps 5 to 26, which makes 22 refused saves of the same unsaved edit.
    for (int i = 0; i < 22; ++i) failing += std::to_string(5 + i) + " key s\n";
    failing += "30 release ctrl\n31 quit\n";
    run("drive", {write("failing.txt", failing), "--base", base, "--open", level});
    // Write permission has to come back before the level can be overwritten below.
    std::filesystem::permissions(level, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // Read before the overwrite: these are the bytes the file held through all the refused saves,
    // and they must turn up as the one added version.
    const std::string held = read_bytes(level);
    // A version that shared its storage with the level, as a hard link does, would change along
    // with it here.
    write("base/levels/level1.json", R"({"name": "In place", "objects": []})");

    const std::vector<std::string> after = versions();
    // Two versions from the good saves plus one for the 22 refused ones.
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
    std::vector<std::string> now;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "base" / "history"))
        if (e.path().extension() == ".json") now.push_back(read_bytes(e.path()));
    // Looked up by content because a directory iterator gives its entries in no fixed order.
    for (const std::string& text : kept) EXPECT_NE(std::find(now.begin(), now.end(), text), now.end());
    EXPECT_NE(std::find(now.begin(), now.end(), held), now.end());
}

TEST_F(HistoryTool, ABareNameIsTheWorkingFoldersAlsoOnceTheFileIsGone) {
    write("base/levels/plain.json", R"({"name": "Plain", "objects": []})");
    const std::string script = write("s.txt", "1 move 190 516\n2 down left\n3 up left\n4 quit\n");
    ASSERT_EQ(run("drive", {script, "--base", base, "--open", path("base/levels/plain.json")}).status, 0);
    // Set only after the drive run, which opened the level by its full path; the listings below
    // must find that same history from a relative name.
    env_prefix = "cd " + tool_run::quoted(path("base/levels")) + " && ";
    // The order matters: the file is removed in the second round and does not come back.
    for (bool file_there : {true, false}) {
        SCOPED_TRACE(file_there ? "the file there" : "the file gone");
        if (!file_there) std::filesystem::remove(dir / "base/levels/plain.json");
        for (const std::string name : {"plain.json", "./plain.json"}) {
            const tool_run::Result r = run("history", {name, "--base", base});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.lines.size(), 1u) << name << "\n" << r.out;
        }
    }
}

TEST_F(HistoryTool, ARestoreRefusesANumberOutOfRangeAndAVersionThatIsNoLevel) {
    write("base/levels/level1.json", R"({"name": "First", "objects": []})");
    const std::string script =
        write("s.txt", "1 move 190 516\n2 down left\n3 up left\n4 hold ctrl\n5 key s\n6 release ctrl\n7 quit\n");
    ASSERT_EQ(run("drive", {script, "--base", base, "--open", level}).status, 0);
    ASSERT_EQ(versions().size(), 1u);
    const std::string saved = read_bytes(level);
    // The one version cut short to nothing, as a full disk leaves a copy.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "base" / "history"))
        if (e.path().extension() == ".json") std::filesystem::resize_file(e.path(), 0);

    // One above the largest 32-bit signed integer, a number too big for 64 bits, and one below the
    // first version. The message must repeat the number as typed, not a wrapped or clamped value.
    for (const std::string n : {"2147483648", "99999999999999999999999", "0"}) {
        const tool_run::Result r = run("history", {level, "--restore", n, "--base", base});
        EXPECT_EQ(r.status, 2) << n;
        EXPECT_NE(r.err.find("--restore " + n + " is out of range"), std::string::npos) << r.err;
    }
    // Version 1 is now an empty file.
    tool_run::Result r = run("history", {level, "--restore", "1", "--base", base});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("version 1 does not read as a level"), std::string::npos) << r.err;
    // A refused restore must leave the level's bytes alone.
    EXPECT_EQ(read_bytes(level), saved);
    // With --force the same version is accepted, and the level becomes as empty as the version is.
    r = run("history", {level, "--restore", "1", "--force", "--base", base});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(level), "");
}

// The tool in its build folder keeps versions in the user's state folder,
// never in the build folder; --base DIR keeps them in DIR/history.
TEST_F(HistoryTool, FmtKeepsVersionsInTheStateFolderOrWithBaseInDirsOwn) {
    const std::filesystem::path state = dir / "state";
    env_prefix = "env XDG_STATE_HOME=" + tool_run::quoted(state.string()) + " ";
    const std::filesystem::path build_history = std::filesystem::path(std::getenv("ZANDRILO_TOOL")).parent_path() / "history";
    // The build folder may already have a history from earlier use, so the test compares before
    // and after instead of expecting none.
    const bool build_had_history = std::filesystem::exists(build_history);
    struct Case {
        const char* what;
        std::vector<std::string> base;
        std::filesystem::path history;
    };
    const std::vector<Case> cases = {
        {"no --base", {}, state / "zandrilo" / "history"},
        {"--base DIR", {"--base", base}, dir / "base" / "history"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case: fmt has already formatted the file in the first one, and a
        // second run over the same bytes would have nothing to change and so no version to keep.
        write("base/levels/level1.json", R"({"name": "Unformatted", "objects": []})");
        std::vector<std::string> args = {level};
        args.insert(args.end(), c.base.begin(), c.base.end());
        const tool_run::Result r = run("fmt", args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The listing gets the same --base as fmt, so both look in one place. A count of 1 in the
        // second case also shows that the version kept in the state folder does not appear there.
        std::vector<std::string> list = {level};
        list.insert(list.end(), c.base.begin(), c.base.end());
        const tool_run::Result listed = run("history", list);
        EXPECT_EQ(listed.lines.size(), 1u) << listed.out;
        EXPECT_TRUE(std::filesystem::is_directory(c.history));
    }
    EXPECT_EQ(std::filesystem::exists(build_history), build_had_history);
}

}  // namespace
