// The level list's deleted levels (Ctrl+H): every level the history keeps
// whose file is gone, newest deletion first; the one chosen comes back into
// the levels folder under its own name, or a free one when that is taken.
#include <algorithm>
#include <cstdio>
#include <system_error>

#include "menus/level_list.hpp"
#include "storage/level/level_load_save.hpp"

namespace {

// The level's own name in the levels folder, else its stem with the first
// free number: "jump.json", then "jump-2.json", "jump-3.json", ...
std::filesystem::path free_place(const std::filesystem::path& levels_dir, const std::filesystem::path& level) {
    std::error_code ec;
    const std::filesystem::path own = levels_dir / level.filename();
    // A folder that cannot be looked into cannot take the file either: the
    // write is tried, and says why it failed.
    if (!std::filesystem::exists(own, ec) || ec) return own;
    const std::string stem = level.stem().string();
    for (int n = 2; n < 10'000; ++n) {
        const std::filesystem::path tried = levels_dir / (stem + "-" + std::to_string(n) + ".json");
        if (!std::filesystem::exists(tried, ec) || ec) return tried;
    }
    return {};
}

std::string deleted_line(const DeletedLevel& d) {
    const LevelSummary summary = read_level_summary(d.newest.file);
    return summary.name + "   \u00B7   " + d.level.filename().string() + "   \u00B7   kept " + d.newest.time +
           "   \u00B7   " + std::to_string(summary.objects) + (summary.objects == 1 ? " object" : " objects");
}

}  // namespace

void LevelList::open_deleted() {
    restore_problem_.clear();
    deleted_shown_ = deleted_levels(app_.res.paths.history);
    std::stable_sort(deleted_shown_.begin(), deleted_shown_.end(),
                     [](const DeletedLevel& a, const DeletedLevel& b) { return a.newest.time > b.newest.time; });
    std::vector<std::string> lines;
    for (const DeletedLevel& d : deleted_shown_) lines.push_back(deleted_line(d));
    deleted_.open("Deleted levels: choose one to restore it", std::move(lines), "No deleted level is kept");
}

bool LevelList::deleted_event(const Event& e) {
    const ChoiceList::Outcome out = deleted_.handle(e, 'h', app_.res.platform.modifiers().ctrl);
    if (out.chosen && *out.chosen < deleted_shown_.size()) restore_deleted(deleted_shown_[*out.chosen]);
    return out.taken;
}

void LevelList::restore_deleted(const DeletedLevel& level) {
    const std::filesystem::path& levels_dir = app_.res.paths.levels_dir;
    std::error_code ec;
    std::filesystem::create_directories(levels_dir, ec);
    const std::filesystem::path target = free_place(levels_dir, level.level);
    RestoreResult r;
    if (target.empty()) {
        r.problem = "every name like " + level.level.filename().string() + " is taken in " + levels_dir.string();
    } else {
        r = restore_deleted_version(app_.res.paths.history, level.id, level.newest.number, target, false);
    }
    // The list reads the folder again, so a restored level shows as a card.
    if (r.ok()) {
        app_.scene = std::make_shared<LevelList>(app_);
        return;
    }
    // The deleted level stays in the history, to be tried again; the screen
    // says why, as the level options screen does for a level not deleted.
    restore_problem_ = r.problem;
    std::fprintf(stderr, "zandrilo: %s was not restored: %s\n", level.level.filename().c_str(), r.problem.c_str());
}
