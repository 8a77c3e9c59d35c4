// A level's history folder as anything may have left it: the input's first
// line is the folder's level.txt, each further line "NAME" or "NAME=TEXT" a
// file in the folder, and a line "#NAME" a folder beside it in the history
// (a deleted level's, named as anything). The history is then read, a
// version kept and the level deleted, as the program does:
//   - what is listed is in the form the history writes, numbered upwards;
//   - keeping a version lists it and leaves every file that is no version;
//   - a delete either removes the level with its last state kept, or
//     leaves it in place.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "fuzz_folder.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/history/history_folder.hpp"
#include "storage/history/level_history.hpp"

namespace fs = std::filesystem;

namespace {

bool usable_name(const std::string& name) {
    return !name.empty() && name.size() <= 200 && name != "." && name != ".." && name != "level.txt" &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

bool holds(const std::vector<LevelVersion>& versions, const std::string& text) {
    return std::any_of(versions.begin(), versions.end(),
                       [&](const LevelVersion& v) { return read_text_file(v.file) == text; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path& folder = empty_fuzz_folder("zandrilo-history-fuzz");
    const fs::path history = folder / "history";
    const fs::path level = folder / "level1.json";
    const std::string live = R"({"name": "Live", "objects": []})";
    write(level, live);
    const fs::path own = history_folder::live_folder(history, level);
    fs::create_directories(own);

    // The files put in the folder that the history did not make, by name.
    std::map<std::string, std::string> strays;
    std::size_t at = 0;
    bool first = true;
    while (at <= input.size()) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(at, end - at);
        at = end + 1;
        if (first) {
            write(own / "level.txt", line + (end < input.size() ? "\n" : ""));
            first = false;
        } else if (line.starts_with("#")) {
            const std::string name = line.substr(1);
            if (!usable_name(name)) continue;
            std::error_code ec;
            fs::create_directories(history / name, ec);
            write(history / name / "level.txt", level.string() + "\n");
            write(history / name / "000001-20261201T000000Z.json", "deleted");
        } else {
            const std::size_t eq = line.find('=');
            const std::string name = line.substr(0, eq);
            if (!usable_name(name)) continue;
            const std::string text = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            write(own / name, text);
            strays[name] = text;
        }
    }

    const std::vector<LevelVersion> before = level_versions(history, level);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::string name = before[i].file.filename().string();
        const auto stored = history_folder::read_version_name(before[i].file);
        FUZZ_CHECK(stored && stored->number == before[i].number, "a version listed under a name the reader refuses");
        FUZZ_CHECK(name == history_folder::version_name(stored->number, *history_folder::time_of_stamp(stored->stamp)),
                   "a version listed under a name the history does not write");
        FUZZ_CHECK(before[i].number >= 1 && before[i].number <= MAX_VERSION_NUMBER, "a version number out of range");
        if (i > 0) FUZZ_CHECK(before[i - 1].number < before[i].number, "versions not listed in their order");
    }
    deleted_levels(history);

    keep_version_before_write(history, level, "next");
    const std::vector<LevelVersion> after = level_versions(history, level);
    // Every number taken leaves no room only with a billion names.
    FUZZ_CHECK(holds(after, live), "the level's bytes were not kept as a listed version");
    for (const auto& stray : strays) {
        const bool listed = std::any_of(before.begin(), before.end(),
                                        [&](const LevelVersion& v) { return v.file.filename() == stray.first; });
        if (!listed)
            FUZZ_CHECK(read_text_file(own / stray.first) == stray.second,
                       "a file that is no version was changed or removed");
    }

    const std::string refused = delete_level_keeping_history(history, level);
    FUZZ_CHECK(fs::exists(level) == !refused.empty(), "a delete removed the level and said it did not, or the reverse");
    if (refused.empty()) {
        bool found = false;
        for (const DeletedLevel& d : deleted_levels(history))
            if (d.level == level && holds(deleted_level_versions(history, d.id), live)) found = true;
        FUZZ_CHECK(found, "a deleted level's last state is not listed among the deleted levels");
    }
    return 0;
}
