#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/event_script.hpp"
#include "program/headless_program.hpp"
#include "editor/level_editor.hpp"
#include "editor/open_level.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

// The whole program on a temporary folder, with one level open in the editor
// as the level options screen's Edit opens it, driven by event scripts.
class EditorSession : public testing::Test {
protected:
    std::filesystem::path level() const { return dir.path() / "levels" / "level1.json"; }

    // Writes the level file, then opens it.
    void open(const std::string& file_text) {
        std::filesystem::create_directories(dir.path() / "levels");
        std::ofstream(level(), std::ios::binary) << file_text;
        program = std::make_unique<HeadlessProgram>(dir.path());
        editor = std::dynamic_pointer_cast<LevelEditor>(open_level_in_editor(program->app, level(), load_level(level())));
        ASSERT_TRUE(editor);
        program->app.scene = editor;
    }

    // Runs script frames 1, 2, ... as the next frames; false when it closed
    // the window.
    bool run(const std::string& script) {
        std::string error;
        auto parsed = parse_event_script(script, error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed) return true;
        for (long long f = 1; f <= parsed->last_frame(); ++f) {
            auto it = parsed->frames.find(f);
            if (!program->frame(it == parsed->frames.end() ? std::vector<ScriptStep>{} : it->second)) return false;
        }
        return true;
    }

    std::string file_text() const { return read_bytes(level()); }

    nlohmann::ordered_json file() const { return nlohmann::ordered_json::parse(file_text()); }

    ino_t inode() const {
        struct stat st {};
        stat(level().c_str(), &st);
        return st.st_ino;
    }

    TempDir dir;
    std::unique_ptr<HeadlessProgram> program;
    std::shared_ptr<LevelEditor> editor;
};

inline const char* const EMPTY_LEVEL = R"({"name": "Unnamed", "objects": [], "settings": {"speed": 1}})";

// The file text of one level: name and objects (each {"id", "gx", "gy"}).
inline nlohmann::ordered_json object_of(const char* id, int gx, int gy) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["id"] = id;
    o["gx"] = gx;
    o["gy"] = gy;
    return o;
}
