/*
 * Drives an open level through edits, saves and failures, and watches its revision numbers, its
 * document and the files on disk. An edit raises the level's revision and stamps the parts it
 * touched with the new number, while a save only writes. Saves are also checked against a file
 * changed by someone else and against a folder that is gone. Each test has its own temporary
 * folder, with the history in a subfolder of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/history/level_history.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/open_level.hpp"
#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

// Whole is left out because it is the bound these parts are compared with.
constexpr LevelPart PARTS[] = {LevelPart::Name, LevelPart::Objects, LevelPart::Settings};

// Holding all four numbers lets one comparison also catch a part that moved when it should not
// have. The cases below fill it by position, so the order of the fields matters.
struct Revisions {
    std::uint64_t all, name, objects, settings;
    bool operator==(const Revisions&) const = default;
};

Revisions revisions_of(const OpenLevel& level) {
    return {level.revision(), level.revision_of(LevelPart::Name), level.revision_of(LevelPart::Objects),
            level.revision_of(LevelPart::Settings)};
}

// The level starts from the default document with no file at its path yet; a test that needs one
// saves first or writes the bytes itself.
std::shared_ptr<OpenLevel> level_file(const TempDir& dir, const std::string& name = "level1.json") {
    return std::make_shared<OpenLevel>(dir / name, new_default_level(), dir / "history");
}

// Each kind of edit moves the revision on by one, and marks the parts it
// names as changed at that revision and no others; what is no edit (a save,
// storing the name already stored, a failed settings save) moves nothing.
TEST(OpenLevel, EveryEditMovesTheRevisionAndMarksItsParts) {
    TempDir dir;
    const auto level = level_file(dir);
    EXPECT_EQ(revisions_of(*level), (Revisions{0, 0, 0, 0}));

    struct Case {
        const char* what;
        std::function<void(OpenLevel&)> act;
        Revisions after;
    };
    // The cases run in order on one level, so each expected value builds on those before it: the
    // object takes the revision to 1, the name to 2, the settings to 3, and the whole document
    // sets all four to 4. The last case changes nothing yet moves to 5, because edit counts the
    // call, whereas set_name compares the names first.
    const std::vector<Case> cases = {
        {"an object placed",
         [](OpenLevel& l) { l.edit(LevelPart::Objects, [](LevelData& d) { d.editable_objects().push_back("block", 1, 9); }); },
         {1, 0, 1, 0}},
        {"a new name", [](OpenLevel& l) { l.set_name("Mine"); }, {2, 2, 1, 0}},
        {"the same name again", [](OpenLevel& l) { l.set_name("Mine"); }, {2, 2, 1, 0}},
        {"a save", [](OpenLevel& l) { ASSERT_TRUE(l.save().written); }, {2, 2, 1, 0}},
        {"a settings save", [](OpenLevel& l) { ASSERT_TRUE(l.save_settings({Rgb{1, 2, 3}, {}, {}})); }, {3, 2, 1, 3}},
        {"the whole document",
         [](OpenLevel& l) { l.edit(LevelPart::Whole, [](LevelData& d) { d = *new_default_level(); }); },
         {4, 4, 4, 4}},
        {"a return value handed through",
         [](OpenLevel& l) { EXPECT_EQ(l.edit(LevelPart::Name, [](LevelData&) { return 7; }), 7); },
         {5, 5, 4, 4}},
    };
    for (const Case& c : cases) {
        // A failed ASSERT inside a case leaves only its lambda; the loop goes on, and later cases
        // may then fail as a consequence.
        c.act(*level);
        EXPECT_EQ(revisions_of(*level), c.after) << c.what;
    }
    // The parts end at 5, 4 and 4, so Whole has to stand at 5 or more.
    for (LevelPart part : PARTS) EXPECT_LE(level->revision_of(part), level->revision_of(LevelPart::Whole));
}

TEST(OpenLevel, AFailedSettingsSaveIsNoEditAndLeavesTheDocument) {
    TempDir dir;
    // The folder "gone" is never made, so the write has nowhere to go.
    const auto level = std::make_shared<OpenLevel>(dir / "gone" / "level1.json", new_default_level(), dir / "history");
    const nlohmann::ordered_json before = level->document().to_json();
    // The colour and the song differ from the defaults, so settings put into the document before
    // the write failed would show in the comparison below.
    EXPECT_FALSE(level->save_settings({Rgb{1, 2, 3}, {}, "song.ogg"}));
    EXPECT_EQ(revisions_of(*level), (Revisions{0, 0, 0, 0}));
    EXPECT_EQ(level->document().to_json(), before);
}

// The save writes the document to the level's one path and keeps what the
// file held in the history; an edit made to the file outside meanwhile is
// named by its version.
TEST(OpenLevel, SaveKeepsAnOutsideEditAsAVersionAndNamesIt) {
    TempDir dir;
    const auto level = level_file(dir);
    // This first save creates the file and gives file_changed_outside something to compare with.
    ASSERT_TRUE(level->save().written);
    EXPECT_FALSE(level->file_changed_outside());
    EXPECT_EQ(load_level(dir / "level1.json")->to_json(), level->document().to_json());

    const std::string outside = R"({"name": "Outside"})";
    write_bytes(dir / "level1.json", outside);
    EXPECT_TRUE(level->file_changed_outside());
    level->set_name("Mine");
    // The outside edit does not stop the save: the file is replaced, and the result tells which
    // version holds the replaced text.
    const OpenLevel::Saved saved = level->save();
    EXPECT_EQ(saved.written, WriteOutcome::Written);
    EXPECT_TRUE(saved.over_outside_edit);
    const std::vector<LevelVersion> versions = level_versions(dir / "history", dir / "level1.json");
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ(saved.outside_edit_version, versions.back().number);
    // Compared as bytes, since the version has to be the outside text itself and not a level read
    // and written anew.
    EXPECT_EQ(read_bytes(versions.back().file), outside);
    EXPECT_EQ(level_name_text(*load_level(dir / "level1.json")), "Mine");
}

TEST(OpenLevel, TakingTheFilesContentIsAWholeEditOnlyWhenTheFileIsALevel) {
    TempDir dir;
    const auto level = level_file(dir);
    EXPECT_FALSE(level->take_file_content()) << "no file yet";
    EXPECT_EQ(level->revision(), 0u);
    write_bytes(dir / "level1.json", R"({"name": "On disk"})");
    ASSERT_TRUE(level->take_file_content());
    EXPECT_EQ(level_name_text(level->document()), "On disk");
    // The text on disk holds only a name, yet Objects is marked as well, because the document was
    // replaced as a whole.
    EXPECT_EQ(level->revision_of(LevelPart::Objects), 1u);
    // The revision is now 1, but the document matches the file, so there is nothing to save.
    EXPECT_FALSE(level->changed_since_file());
}

TEST(OpenLevel, SaveOrRecoverKeepsACopyWhereTheFileCannotBeWritten) {
    TempDir dir;
    fs::create_directories(dir / "fallback");
    struct Case {
        const char* what;
        fs::path file;
        bool saved;
        fs::path copy;
    };
    const std::vector<Case> cases = {
        {"a writable folder", dir / "level1.json", true, {}},
        {"a folder that is gone", dir / "gone" / "level1.json", false, dir / "fallback" / "level1.json.recovered"},
    };
    for (const Case& c : cases) {
        OpenLevel level(c.file, new_default_level(), dir / "history");
        level.set_name("Kept");
        const OpenLevel::SavedOrRecovered kept = level.save_or_recover(dir / "fallback");
        EXPECT_EQ(kept.saved.ok(), c.saved) << c.what;
        // Exactly one of the two succeeds: a copy is made only when the save failed.
        EXPECT_EQ(kept.recovered.ok(), !c.saved) << c.what;
        const fs::path written = c.saved ? c.file : kept.recovered.path;
        if (!c.saved) {
            EXPECT_EQ(written, c.copy) << c.what;
        }
        // "Kept" is not the default name, so a load that fell back to the defaults could not pass
        // here.
        EXPECT_EQ(level_name_text(*load_level(written)), "Kept") << c.what;
    }
}

}  // namespace
