#include "monkey_checks.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "storage/json/json_value_text.hpp"

namespace fs = std::filesystem;

namespace {

std::map<fs::path, std::string> files_in(const fs::path& base) {
    std::map<fs::path, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->path().filename() == "assets" && it.depth() == 0) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        out[fs::relative(it->path(), base)] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// "levels/NAME.recovered" or "NAME.recovered" (".recovered.N" too): where a
// close whose save failed keeps the level.
bool is_recovered_copy(const fs::path& p) {
    const std::string top = p.begin()->string();
    const bool where = std::distance(p.begin(), p.end()) == 1 || (top == "levels" && std::distance(p.begin(), p.end()) == 2);
    if (!where) return false;
    const std::string name = p.filename().string();
    const auto at = name.rfind(".recovered");
    if (at == std::string::npos) return false;
    const std::string rest = name.substr(at + 10);
    return rest.empty() || (rest.size() > 1 && rest[0] == '.' && rest.find_first_not_of("0123456789", 1) == std::string::npos);
}

std::multiset<std::string> objects_of(const std::string& text) {
    std::multiset<std::string> out;
    auto doc = parse_json_text(text);
    if (!doc || !doc->is_object()) return out;
    auto it = doc->find("objects");
    if (it == doc->end() || !it->is_array()) return out;
    for (const auto& o : *it) out.insert(o.dump());
    return out;
}

// Whether text is JSON exactly as the program writes it.
bool in_program_form(const std::string& text) {
    auto doc = parse_json_text(text);
    return doc && to_file_text(*doc) == text;
}

}  // namespace

StormChecks::StormChecks(fs::path base) : base_(std::move(base)), files_(files_in(base_)) {
    for (const auto& [p, text] : files_) objects_[p] = objects_of(text);
}

void StormChecks::note_input(std::string_view screen, const std::vector<ScriptStep>& steps) {
    if (screen != "editor") return;
    for (const ScriptStep& st : steps)
        if (st.kind == ScriptStep::Kind::Event &&
            (st.event.type == EventType::MouseDown || st.event.type == EventType::KeyDown ||
             st.event.type == EventType::MouseMotion))
            erasing_ = true;
}

std::optional<std::string> StormChecks::check_changed(const fs::path& p, const std::string& text,
                                                      Files::const_iterator old) {
    const std::string top = p.begin()->string();
    const std::string name = p.filename().string();
    if (name.find("zandrilo-tmp") != std::string::npos) return "a temporary file is left: " + p.string();
    if (p == "settings.json") {
        if (!in_program_form(text)) return "settings.json is not in the program's form";
        return std::nullopt;
    }
    if (is_recovered_copy(p)) {
        // A close whose save failed keeps the level in a new copy, beside
        // the level or in the settings' folder; an older copy is never
        // replaced.
        if (old != files_.end()) return "a recovered copy was replaced: " + p.string();
        if (!in_program_form(text)) return "a recovered copy is not in the program's form: " + p.string();
        return std::nullopt;
    }
    if (top == "history") {
        // A version is what a level file held before a write or a delete,
        // and stays as it was kept until the rule drops it. A delete moves
        // the level's versions aside whole, so a version may also turn up
        // under a new name holding what a kept version held.
        if (old != files_.end()) return "a kept version was changed: " + p.string();
        if (name == "level.txt") return std::nullopt;
        const bool held = std::any_of(files_.begin(), files_.end(), [&](const auto& seen) {
            const std::string seen_top = seen.first.begin()->string();
            const bool a_version = seen_top == "history" && seen.first.filename() != "level.txt";
            return (seen_top == "levels" || a_version) && seen.second == text;
        });
        if (!held) return "a kept version holds what no level file held: " + p.string();
        return std::nullopt;
    }
    if (top != "levels") return "a file outside levels/ was written: " + p.string();
    if (name.find(".unreadable") != std::string::npos) return std::nullopt;
    if (!in_program_form(text)) return "a level file is not in the program's form: " + p.string();
    std::multiset<std::string> now_objects = objects_of(text);
    // A file made anew (a new level where a deleted one was) owes nothing to
    // the one before it.
    if (old != files_.end())
        for (const std::string& o : objects_[p])
            if (!now_objects.count(o) && !erasing_)
                return "a level file lost an object without an erase: " + p.string() + " " + o;
    objects_[p] = std::move(now_objects);
    return std::nullopt;
}

std::optional<std::string> StormChecks::after_frame(const Scene* now, bool was_options) {
    if (!now) return "no screen is current";
    if (!now->invariants_hold()) return "the current screen's bookkeeping disagrees with itself";
    Files files = files_in(base_);
    for (const auto& [p, text] : files) {
        auto old = files_.find(p);
        if (old != files_.end() && old->second == text) continue;
        if (auto what = check_changed(p, text, old)) return what;
    }
    for (const auto& [p, text] : files_) {
        if (files.count(p)) continue;
        // The history lets its oldest versions go.
        if (p.begin()->string() == "history") continue;
        if (p.begin()->string() != "levels" || !was_options) return "a file was deleted: " + p.string();
        objects_.erase(p);
    }
    files_ = std::move(files);
    const std::string_view screen = now->name();
    if (screen == "level-list" || screen == "editor-menu" || screen == "title") erasing_ = false;
    return std::nullopt;
}
