#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/scene.hpp"
#include "script/event_script.hpp"

// What must hold of the program and its folder after every frame of a storm:
//   - the program is on some screen, whose own bookkeeping agrees with itself;
//   - every level file is unchanged or exactly what the program writes;
//   - nothing outside levels/ and settings.json was written, made or deleted,
//     but a new recovered copy of a level and the earlier versions in history/;
//   - no level file lost an object it held, but by erasing or deleting;
//   - no temporary file is left behind.
class StormChecks {
public:
    // Takes the folder as it is now as what came before.
    explicit StormChecks(std::filesystem::path base);

    // Before a frame: the steps it hands the screen named `screen`.
    void note_input(std::string_view screen, const std::vector<ScriptStep>& steps);
    // A new program started: the documents of the old one are gone.
    void program_restarted() { erasing_ = false; }

    // After a frame, with the screen now current and whether the one before
    // the frame was the level's options (where a level may be deleted): what
    // broke, if anything.
    std::optional<std::string> after_frame(const Scene* now, bool was_options);

private:
    using Files = std::map<std::filesystem::path, std::string>;
    std::optional<std::string> check_changed(const std::filesystem::path& p, const std::string& text,
                                             Files::const_iterator old);

    std::filesystem::path base_;
    Files files_;
    std::map<std::filesystem::path, std::multiset<std::string>> objects_;
    // Objects may leave a level file only when they were erased or deleted
    // in an editor: from the first press or key that could have done so
    // until the documents are thrown away (a list or menu shows, or the
    // program starts again).
    bool erasing_ = false;
};
