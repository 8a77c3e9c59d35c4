#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "storage/files/write_result.hpp"
#include "storage/level/level_document.hpp"
#include "storage/level/level_ref.hpp"

// The parts of a document an edit may change. A screen that keeps something
// built from one part (the editor's index of the object list) asks when that
// part last changed, and a change elsewhere leaves it be.
enum class LevelPart : unsigned { Name = 1, Objects = 2, Settings = 4, Whole = 7 };

// A level open on the screens: its document, the file it belongs to and the
// history folder that keeps the file's earlier versions. The editor, its
// settings screen and the play-test share one, so the path is held once and
// every save of the document goes through here.
//
// Every change to the document goes through edit(), which moves the
// revision on: whoever keeps something worked out from the document (an
// index, an analysis, an undo step) compares revisions instead of looking
// into the document.
class OpenLevel {
public:
    // document may be null: the level opens as the default one. history is
    // NO_HISTORY for a document whose saves keep no earlier versions.
    OpenLevel(std::filesystem::path path, LevelDataRef document, std::filesystem::path history);
    // A document that belongs to no file, for what only plays or shows it;
    // null opens the default level.
    static std::shared_ptr<OpenLevel> without_file(LevelDataRef document);

    const std::filesystem::path& path() const { return path_; }
    const LevelData& document() const { return *document_; }

    // Counts the edits: every call of edit() moves it on by one.
    std::uint64_t revision() const { return revision_; }
    // The revision of the last edit that may have changed part (0 before any).
    std::uint64_t revision_of(LevelPart part) const;

    // Changes the document: change(LevelData&) runs on it, and the revision
    // moves on, the parts named counting as changed.
    template <class Change>
    decltype(auto) edit(LevelPart part, Change&& change) {
        note_edit(part);
        return std::forward<Change>(change)(*document_);
    }

    // Stores name as the document's "name" (set_level_name), an edit only
    // when the document does not hold that very text there already.
    void set_name(const std::string& name);

    // Whether the document would write other text than its file held when
    // it was last read or written.
    bool changed_since_file() const { return document_->changed_since_file(); }
    // Whether the file was replaced or written since the document last read
    // or wrote it here.
    bool file_changed_outside() const;
    // Takes what the file holds now as the document, as a whole-document
    // edit; false, with nothing changed, when the file is gone or no level.
    bool take_file_content();

    // What a save did, and what became of an edit made to the file outside
    // since the document last read or wrote it: the save wins, and the edit
    // is kept as the newest version in the history.
    struct Saved {
        WriteResult written;
        // The save replaced a file edited outside.
        bool over_outside_edit = false;
        // The version that holds that outside edit; 0 when none does.
        int outside_edit_version = 0;
    };
    // Writes the document to its file (save_level).
    Saved save();
    // Sets the change in the document's "settings" and writes it
    // (save_level_settings); the document stays as it was when the file
    // cannot be written.
    WriteResult save_settings(const LevelSettingsChange& change);
    // Writes the document to its file, or when that fails keeps it in a
    // recovered copy (write_recovered_copy) beside the file or in
    // fallback_dir. The result's path is the file's or the copy's.
    struct SavedOrRecovered {
        WriteResult saved;
        WriteResult recovered;
    };
    SavedOrRecovered save_or_recover(const std::filesystem::path& fallback_dir);

    // The document counts as unchanged since its file, though it was not
    // written (LevelData::treat_as_unchanged).
    void treat_as_unchanged() { document_->treat_as_unchanged(); }

private:
    void note_edit(LevelPart part);

    std::filesystem::path path_;
    LevelDataRef document_;
    std::filesystem::path history_;
    std::uint64_t revision_ = 0;
    std::uint64_t name_revision_ = 0;
    std::uint64_t objects_revision_ = 0;
    std::uint64_t settings_revision_ = 0;
};

using OpenLevelRef = std::shared_ptr<OpenLevel>;
