// Earlier versions of a level as a user makes and uses them: saves and a
// close in the editor, then `zandrilo-tool history` to list and restore.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

class HistoryTool : public tool_run::ToolTest {
protected:
    HistoryTool() { std::filesystem::create_directories(dir / "base" / "levels"); }
    std::string base = path("base");
    std::string level = path("base/levels/level1.json");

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
    ASSERT_NE(closed.find("\"gx\": 4"), std::string::npos) << closed;

    std::vector<std::string> lines = versions();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const std::vector<std::string> objects = {"0 objects", "1 objects", "2 objects"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("   " + std::to_string(i + 1) + "  ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(objects[i]), std::string::npos) << lines[i];
    }
    EXPECT_NE(lines[0].find(std::to_string(first.size()) + " bytes"), std::string::npos) << lines[0];

    // The oldest back; what the file held is the newest version now.
    r = run("history", {level, "--restore", "1", "--base", base});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(level), first);
    lines = versions();
    ASSERT_EQ(lines.size(), 4u);
    r = run("history", {level, "--restore", "4", "--base", base});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(level), closed);

    // Nothing of it in the levels folder, and no version that is not there.
    EXPECT_EQ(names_in(dir / "base" / "levels"), (std::set<std::string>{"level1.json"}));
    r = run("history", {level, "--restore", "99", "--base", base});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("there is no version 99"), std::string::npos) << r.err;
}

TEST_F(HistoryTool, AWriteThatChangesNoByteKeepsNoVersion) {
    write("base/levels/level1.json", R"({"name": "First", "objects": []})");
    const std::string script = write("s.txt", "1 hold ctrl\n2 key s\n3 key s\n4 release ctrl\n5 quit\n");
    ASSERT_EQ(run("drive", {script, "--base", base, "--open", level}).status, 0);
    EXPECT_EQ(versions().size(), 1u);
}

}  // namespace
