/*
 * Keeps one open level's document, file path and revision counters in step. Changes to the content
 * run through edit or save_settings, which both reach note_edit, so a holder of derived data can
 * compare revision_of with the number it kept. Saves pass the held path and history folder to the
 * storage functions, and the file's stamp shows whether it was edited outside in between.
 */
#include "storage/level/open_level.hpp"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/files/file_stamp.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/files/write_if_changed.hpp"
#include "storage/history/level_history.hpp"
#include "storage/level/level_load_save.hpp"

OpenLevel::OpenLevel(std::filesystem::path path, LevelDataRef document, std::filesystem::path history)
    : path_(std::move(path)),
      document_(document ? std::move(document) : new_default_level()),
      history_(std::move(history)) {}

std::shared_ptr<OpenLevel> OpenLevel::without_file(LevelDataRef document) {
    return std::make_shared<OpenLevel>(std::filesystem::path(), std::move(document), std::filesystem::path());
}

std::uint64_t OpenLevel::revision_of(LevelPart part) const {
    switch (part) {
    case LevelPart::Name: return name_revision_;
    case LevelPart::Objects: return objects_revision_;
    case LevelPart::Settings: return settings_revision_;
    case LevelPart::Whole: break;
    }
    // Every edit raises revision_, whichever part it names, so it also answers for the whole
    // document.
    return revision_;
}

// Parts are bits, so Whole (7) marks all three. A Name edit at revision 4 makes revision_ and
// name_revision_ 5 and leaves the other two as they were.
void OpenLevel::note_edit(LevelPart part) {
    ++revision_;
    const auto has = [part](LevelPart p) { return (static_cast<unsigned>(part) & static_cast<unsigned>(p)) != 0; };
    if (has(LevelPart::Name)) name_revision_ = revision_;
    if (has(LevelPart::Objects)) objects_revision_ = revision_;
    if (has(LevelPart::Settings)) settings_revision_ = revision_;
}

void OpenLevel::set_name(const std::string& name) {
    const nlohmann::ordered_json* stored = document_->member("name");
    // The type is tested before get_ref, which throws when the value is no string.
    if (stored && stored->is_string() && stored->get_ref<const std::string&>() == name) return;
    edit(LevelPart::Name, [&](LevelData& document) { set_level_name(document, name); });
}

bool OpenLevel::file_changed_outside() const {
    const LevelFileState& file = document_->file_state();
    // The stamp describes the file the document last met, so it is compared only when that was
    // this path.
    return file.path == path_ && file_stamp(path_) != file.stamp;
}

bool OpenLevel::take_file_content() {
    LevelDataRef fresh = load_level(path_);
    // A file gone or unreadable now is no edit to play or keep: the save
    // that follows writes the level back (keeping unreadable bytes aside).
    if (fresh->file_state().state != LevelFileState::State::Readable) return false;
    // Loading comes before the edit, so a failed load leaves both document and revision alone.
    edit(LevelPart::Whole, [&](LevelData& document) { document = std::move(*fresh); });
    return true;
}

OpenLevel::Saved OpenLevel::save() {
    // What an outside edit put in the file, to find it among the versions
    // once the save has kept it.
    std::optional<std::string> outside;
    // Has to be read before save_level, which replaces this text in the file.
    if (file_changed_outside()) outside = read_text_file(path_);
    Saved saved;
    saved.written = save_level(path_, *document_, history_);
    saved.over_outside_edit = saved.written == WriteOutcome::Written && outside;
    if (saved.over_outside_edit) {
        const std::vector<LevelVersion> versions = level_versions(history_, path_);
        // The newest version is named only if its bytes are the outside text; otherwise the number
        // stays 0.
        if (!versions.empty() && file_holds_exactly(versions.back().file, *outside))
            saved.outside_edit_version = versions.back().number;
    }
    return saved;
}

WriteResult OpenLevel::save_settings(const LevelSettingsChange& change) {
    // Only a written change is an edit: a failed write leaves the document as it was.
    WriteResult written = save_level_settings(path_, *document_, change, history_);
    // save_level_settings has already changed the document, so only the revision is moved here,
    // without edit.
    if (written) note_edit(LevelPart::Settings);
    return written;
}

OpenLevel::SavedOrRecovered OpenLevel::save_or_recover(const std::filesystem::path& fallback_dir) {
    SavedOrRecovered result;
    result.saved = save_level(path_, *document_, history_);
    if (!result.saved) result.recovered = write_recovered_copy(path_, *document_, fallback_dir);
    return result;
}
