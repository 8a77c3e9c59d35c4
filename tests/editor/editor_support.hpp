#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/level_editor.hpp"
#include "editor/open_in_editor.hpp"
#include "storage/level/level_load_save.hpp"
#include "support/file_helpers.hpp"
#include "support/program_run.hpp"

// The whole program on a temporary folder, with one level open in the editor
// as the level options screen's Edit opens it, driven by event scripts.
class EditorSession : public ProgramRun {
protected:
    std::filesystem::path level() const { return dir.path() / "levels" / "level1.json"; }

    // Writes the level file, then opens it.
    void open(const std::string& file_text) {
        std::filesystem::create_directories(dir.path() / "levels");
        std::ofstream(level(), std::ios::binary) << file_text;
        start();
        editor = std::dynamic_pointer_cast<LevelEditor>(open_level_in_editor(
            app(), std::make_shared<OpenLevel>(level(), load_level(level()), app().res.paths.history)));
        ASSERT_TRUE(editor);
        app().scene = editor;
    }

    std::string file_text() const { return read_bytes(level()); }

    nlohmann::ordered_json file() const { return nlohmann::ordered_json::parse(file_text()); }

    ino_t inode() const {
        struct stat st {};
        stat(level().c_str(), &st);
        return st.st_ino;
    }

    std::shared_ptr<LevelEditor> editor;
};

// The middle of cell (gx, gy) at camera 0 and full size, whose top-left corner
// is at screen (60 gx + 70, 60 gy - 54), as a script's "X Y".
inline std::string at_cell(int gx, int gy) {
    return std::to_string(60 * gx + 70 + 30) + " " + std::to_string(60 * gy - 54 + 30);
}

inline const char* const EMPTY_LEVEL = R"({"name": "Unnamed", "objects": [], "settings": {"speed": 1}})";

// The file text of one level: name and objects (each {"id", "gx", "gy"}).
inline nlohmann::ordered_json object_of(const char* id, int gx, int gy) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    o["id"] = id;
    o["gx"] = gx;
    o["gy"] = gy;
    return o;
}
