// Every picture the tool writes (solve --picture, sim --shot, drive --shot)
// goes through one checked writer: a write cut short, as on a full disk,
// fails with status 2 and leaves the old picture and nothing else.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/image.hpp"
#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

namespace fs = std::filesystem;

class PictureWrites : public tool_run::ToolTest {
protected:
    PictureWrites() {
        fs::create_directories(dir / "base" / "levels");
        fs::create_directories(dir / "out");
        level = write("level.json", R"({"name": "L", "objects": [{"id": "spike", "gx": 12, "gy": 9}]})");
        script = write("script.txt", "1 move 10 10\n3 move 20 20\n");
    }

    struct Case {
        const char* what;
        std::string command;
        std::vector<std::string> args;
    };
    std::vector<Case> cases() {
        const std::string out = path("out/picture.png");
        return {
            {"solve --picture", "solve", {level, "--picture", out}},
            {"sim --shot", "sim", {level, "--frames", "3", "--shot", "2:" + out}},
            {"drive --shot", "drive", {script, "--base", path("base"), "--shot", "2:" + out}},
        };
    }

    // Only the picture and nothing beside it: no temporary file left over.
    std::vector<std::string> out_folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "out")) names.push_back(e.path().filename().string());
        return names;
    }

    std::string level;
    std::string script;
};

TEST_F(PictureWrites, AWriteCutShortKeepsTheOldPictureAndFails) {
    // A file-size limit of 512 bytes cuts every write of a picture short as
    // a full disk does: the system call writes no further and says so.
    env_prefix = "ulimit -f 1; trap '' XFSZ; ";
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const std::string old_picture = "an older picture";
        write("out/picture.png", old_picture);
        const tool_run::Result r = run(c.command, c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("picture.png: cannot be written"), std::string::npos) << r.err;
        EXPECT_EQ(read_bytes(dir / "out" / "picture.png"), old_picture);
        EXPECT_EQ(out_folder(), std::vector<std::string>{"picture.png"});
    }
}

TEST_F(PictureWrites, AWriteThatWorksReplacesTheOldPictureWhole) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        write("out/picture.png", "an older picture");
        const tool_run::Result r = run(c.command, c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto picture = load_image(path("out/picture.png"));
        ASSERT_TRUE(picture);
        EXPECT_GT(picture->width(), 100);
        EXPECT_EQ(out_folder(), std::vector<std::string>{"picture.png"});
    }
}

}  // namespace
