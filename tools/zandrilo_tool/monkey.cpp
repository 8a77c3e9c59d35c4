// zandrilo-tool monkey: random input storms over the whole program, checking
// after every frame what must always hold.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/event_script.hpp"
#include "program/headless_program.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "editor/level_editor.hpp"
#include "editor/editor_layout.hpp"
#include "editor/level_settings.hpp"
#include "editor/level_settings_layout.hpp"
#include "headless.hpp"
#include "progress.hpp"
#include "menus/editor_menu.hpp"
#include "menus/icon_editor.hpp"
#include "menus/icon_editor_layout.hpp"
#include "menus/level_context_menu.hpp"
#include "menus/level_list.hpp"
#include "menus/main_menu.hpp"
#include "menus/settings_screen.hpp"
#include "playtest/playtest.hpp"
#include "storage/json_text.hpp"

namespace fs = std::filesystem;

namespace {

const char* MONKEY_HELP =
    "usage: zandrilo-tool monkey --seed S --events N [--base DIR | --start KIND] [--out FILE]\n"
    "\n"
    "Runs the whole program headless from its title screen and hands it N random\n"
    "events, weighted toward the controls of the screen it is on and mixed with\n"
    "random motion, drags, wheel turns, keys, text and window closes (after a\n"
    "close a new program starts on the same folder). After every frame it checks\n"
    "what must always hold:\n"
    "  - the program is on some screen, whose own bookkeeping agrees with itself;\n"
    "  - every level file is unchanged or exactly what the program writes;\n"
    "  - nothing outside levels/ and settings.json was written, made or deleted,\n"
    "    but a new copy of a level that a close could not save (*.recovered),\n"
    "    which is never replaced, and the earlier versions in history/, each\n"
    "    what a level file held before, never changed once kept;\n"
    "  - no level file lost an object it held, but by erasing or deleting;\n"
    "  - no temporary file is left behind.\n"
    "\n"
    "DIR is used as the program's own folder and changed. Without it a fresh\n"
    "folder is made with the tool's assets and levels of KIND: shipped (the\n"
    "sample levels, the default), empty, missing (no levels folder), hostile\n"
    "(broken and odd level files), readonly (a levels folder that cannot be\n"
    "written) or badsettings (a hostile settings.json).\n"
    "\n"
    "On a failure it prints the seed, the frame and what broke, writes a script\n"
    "for 'zandrilo-tool drive' that reproduces it from a fresh folder of the\n"
    "same kind (to FILE, default monkey-SEED.txt; it is shortened to the steps\n"
    "the failure needs; drive, as the storm, starts a new program after a\n"
    "close) and exits 1. While it runs, every frame's steps are\n"
    "written to FILE.steps before the frame, so that a crash leaves the steps\n"
    "that led to it; a run that ends removes it. Both are checked before the\n"
    "storm starts, and so is DIR, which must be a folder. On a terminal, standard\n"
    "error shows one updating line of the frame reached.\n"
    "\n"
    "Exit status: 0 when everything held, 1 on a failure, 2 on a usage error,\n"
    "a DIR that is not a folder or a FILE that cannot be written.\n";


// ---- The starting folders ----

void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

bool make_base(const fs::path& base, const std::string& kind, const ProgramFolders& shipped) {
    std::error_code ec;
    fs::create_directories(base, ec);
    fs::create_directory_symlink(fs::absolute(shipped.paths.assets), base / "assets", ec);
    const fs::path levels = base / "levels";
    if (kind == "missing") return true;
    fs::create_directories(levels, ec);
    if (kind == "shipped" || kind == "readonly" || kind == "badsettings") {
        for (const auto& e : fs::directory_iterator(shipped.samples, ec))
            if (e.path().extension() == ".json") fs::copy_file(e.path(), levels / e.path().filename(), ec);
    }
    if (kind == "hostile") {
        write_file(levels / "broken.json", "{\"name\": \"half\", \"objects\": [");
        write_file(levels / "array.json", "[1, 2, 3]");
        write_file(levels / "types.json",
                   R"({"name": 42, "objects": {"id": "block"}, "settings": "none", "extra": [null, true]})");
        write_file(levels / "odd_objects.json",
                   R"({"name": "odd", "objects": [7, {"id": "block"}, {"id": 5, "gx": 1, "gy": 9},)"
                   R"( {"id": "spike", "gx": 1e400, "gy": 9}, {"id": "block", "gx": 3.5, "gy": 9},)"
                   R"( {"id": "block", "gx": 99999999999, "gy": -99999999999}, {"id": "nosuch", "gx": 4, "gy": 9},)"
                   R"( {"id": "block", "gx": 5, "gy": 9, "rot": "x"}, {"id": "block", "gx": 5, "gy": 9}],)"
                   R"( "settings": {"bg_color": [999, -1, "x"], "ground_color": 3, "music": "../../etc/passwd"}})");
        write_file(levels / "bom.json", "\xEF\xBB\xBF{\"name\": \"bom\", \"objects\": []}");
        write_file(levels / "nul.json", std::string("{\"name\": \"kept\"}\0{\"more\": 1}", 29));
        fs::create_directories(levels / "folder.json", ec);
        write_file(levels / "notes.txt", "not a level");
        write_file(levels / "level2.JSON", "{}");
    }
    if (kind == "badsettings") write_file(base / "settings.json", R"({"wave_trail": "yes", "music_volume": [1], "x": 1})");
    if (kind == "readonly") fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec, ec);
    return true;
}

const char* screen_name(const Scene* s) {
    if (dynamic_cast<const MainMenu*>(s)) return "title";
    if (dynamic_cast<const EditorMenu*>(s)) return "editor-menu";
    if (dynamic_cast<const LevelList*>(s)) return "level-list";
    if (dynamic_cast<const LevelContextMenu*>(s)) return "level-options";
    if (dynamic_cast<const LevelEditor*>(s)) return "editor";
    if (dynamic_cast<const LevelSettings*>(s)) return "level-settings";
    if (dynamic_cast<const Settings*>(s)) return "settings";
    if (dynamic_cast<const IconEditor*>(s)) return "icons";
    if (dynamic_cast<const Playtest*>(s)) return "playtest";
    return "other";
}

const std::vector<std::string> KINDS = {"shipped", "empty", "missing", "hostile", "readonly", "badsettings"};

// ---- What the folder holds ----

using Files = std::map<fs::path, std::string>;

Files read_files(const fs::path& base) {
    Files out;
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

// ---- Random input ----

struct Target {
    Rect r;
    int weight;
};

// Where a screen's controls are, from the screen's own rectangles: a control
// that moves takes its share of the storm with it.
std::vector<Target> targets_of(const Scene* s) {
    auto rects = [](std::initializer_list<Rect> rs, int w) {
        std::vector<Target> t;
        for (Rect r : rs) t.push_back({r, w});
        return t;
    };
    if (dynamic_cast<const MainMenu*>(s))
        return rects({MainMenu::make_rect(), MainMenu::icon_rect(), MainMenu::settings_rect()}, 3);
    if (dynamic_cast<const EditorMenu*>(s)) return rects({EditorMenu::create_rect(), EditorMenu::mappacks_rect()}, 3);
    if (dynamic_cast<const LevelList*>(s))
        return rects({LevelList::card_rect(0, 0), LevelList::card_rect(1, 0), LevelList::card_rect(2, 0),
                      LevelList::card_rect(3, 0), LevelList::new_rect()},
                     3);
    if (dynamic_cast<const LevelContextMenu*>(s))
        return rects({LevelContextMenu::name_box_rect(), LevelContextMenu::editor_btn_rect(),
                      LevelContextMenu::delete_btn_rect(), LevelContextMenu::panel_rect()},
                     3);
    if (dynamic_cast<const LevelEditor*>(s)) {
        using namespace editor_layout;
        // The canvas twice: most of the editing happens there.
        return rects({canvas_rect(), canvas_rect(), pal_panel_rect(), build_tab_rect(), edit_tab_rect(),
                      tool_button_rect(EditTool::Move), tool_button_rect(EditTool::Rotate),
                      tool_button_rect(EditTool::Delete), name_rect(), settings_btn_rect(), play_btn_rect(),
                      scrollbar_rect()},
                     2);
    }
    if (dynamic_cast<const LevelSettings*>(s)) {
        using namespace level_settings_layout;
        // The ground colour's three sliders, a row each.
        const Rect first = color_slider_rect(0, false);
        const int pitch = color_slider_rect(1, false).y - first.y;
        const Rect ground_sliders{first.x, first.y, first.w, 3 * pitch};
        return rects({tab_colors_rect(), tab_music_rect(), bg_color_rect(), ground_color_rect(),
                      color_slider_rect(0, true), ground_sliders, music_list_rect(), save_btn_rect(), panel_rect()},
                     2);
    }
    if (dynamic_cast<const Settings*>(s))
        return rects({Settings::toggle_rect(), Settings::volume_slider_rect(), Settings::back_btn_rect(),
                      Settings::panel_rect()},
                     3);
    if (dynamic_cast<const IconEditor*>(s)) {
        using namespace icon_editor_layout;
        // The columns of cards, down the whole area they scroll in.
        const Rect first = card_rect(0, 0);
        const Rect area = card_area();
        const Rect cards{first.x, area.y, card_rect(COLS - 1, 0).right() - first.x, area.h};
        return rects({tab_rect(0), tab_rect(1), tab_rect(2), tab_rect(3), cards}, 3);
    }
    return {};
}

class Monkey {
public:
    explicit Monkey(unsigned seed) : rng_(seed) {}

    // One frame's steps for a program on scene s.
    std::vector<ScriptStep> frame_steps(const Scene* s, bool playtest) {
        std::vector<ScriptStep> steps;
        int n = pick(0, 3);
        for (int i = 0; i < n; ++i) add_one(steps, s, playtest);
        return steps;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    void event(std::vector<ScriptStep>& out, const std::string& words) {
        std::string why;
        auto step = parse_script_step(words, why);
        if (step) out.push_back(*step);
    }

    void move_into(std::vector<ScriptStep>& out, const Scene* s) {
        std::vector<Target> ts = targets_of(s);
        int total = 0;
        for (const Target& t : ts) total += t.weight;
        if (ts.empty() || chance(25)) {
            event(out, "move " + std::to_string(pick(-20, 1300)) + " " + std::to_string(pick(-20, 740)));
            return;
        }
        int k = pick(0, total - 1);
        for (const Target& t : ts) {
            if ((k -= t.weight) < 0) {
                event(out, "move " + std::to_string(pick(t.r.x, t.r.right() - 1)) + " " +
                               std::to_string(pick(t.r.y, t.r.bottom() - 1)));
                return;
            }
        }
    }

    std::string some_text() {
        static const std::vector<std::string> pieces = {
            "a", "Z", "7", " ", "é", "日本", "\xF0\x9F\x98\x80", "\\x01", "\\t", "\xE2\x80\x8B", "%", "Level\\sname",
            "\xCD\xB8", "\xC2\xA0", "\\xff"};
        if (chance(3)) return std::string(pick(30, 60), 'w');
        return pieces[pick(0, static_cast<int>(pieces.size()) - 1)];
    }

    void add_one(std::vector<ScriptStep>& out, const Scene* s, bool playtest) {
        static const char* BUTTONS[] = {"left", "left", "left", "middle", "right"};
        static const char* KEYS[] = {"Escape", "Return", "Space", "Tab", "e", "Backspace", "Left", "Right",
                                     "Up", "Down", "KP_Enter", "s", "a", "Delete"};
        int roll = pick(0, 999);
        if (roll < 2) {
            event(out, "quit");
        } else if (roll < 300) {
            move_into(out, s);
            event(out, std::string("down ") + BUTTONS[pick(0, 4)]);
            if (chance(60)) event(out, std::string("up ") + BUTTONS[pick(0, 4)]);
        } else if (roll < 500) {
            move_into(out, s);
        } else if (roll < 560) {
            event(out, "wheel " + std::to_string(pick(-4, 4)));
        } else if (roll < 600) {
            event(out, std::string("up ") + BUTTONS[pick(0, 4)]);
        } else if (roll < 630) {
            // The modifiers a frame's keys see are those held after its
            // steps, as the window reports them: the release comes later.
            event(out, "hold ctrl");
            event(out, "key s");
        } else if (roll < 640) {
            event(out, "release ctrl");
        } else if (roll < 820) {
            // Escape leaves most screens; keep it rare enough to get somewhere.
            std::string key = KEYS[pick(0, 13)];
            if (key == "Escape" && !playtest && chance(50)) key = "Right";
            event(out, "key " + key);
            if (key == "Space") event(out, "text \\s");
            if (key == "e" || key == "s" || key == "a") event(out, "text " + key);
            if (chance(50)) event(out, "keyup " + key);
        } else {
            event(out, "text " + some_text());
        }
    }

    std::mt19937 rng_;
};

// ---- One storm ----

struct Failure {
    long long frame;
    std::string what;
};

class Storm {
public:
    Storm(fs::path base) : base_(std::move(base)) {}

    // Runs the frames of script on a fresh program; the first failure, if any.
    // Frames spent on each screen, to see where a storm went.
    std::map<std::string, long long> visits;
    // Where every frame's steps go as they are played, if anywhere.
    std::FILE* journal = nullptr;
    // Where a storm tells how far it has gone; none for the shortening's reruns.
    Progress* progress = nullptr;

    std::optional<Failure> run(const std::vector<std::vector<ScriptStep>>* replay, Monkey* monkey, long long frames,
                               std::vector<std::vector<ScriptStep>>* played) {
        files_ = read_files(base_);
        for (const auto& [p, text] : files_) objects_[p] = objects_of(text);
        start();
        for (long long f = 1; f <= frames; ++f) {
            if (progress && progress->due())
                progress->show("frame " + std::to_string(f) + " of " + std::to_string(frames));
            const Scene* before = program_->app.scene.get();
            ++visits[screen_name(before)];
            const bool in_playtest = dynamic_cast<const Playtest*>(before) != nullptr;
            std::vector<ScriptStep> steps =
                replay ? (*replay)[static_cast<std::size_t>(f - 1)] : monkey->frame_steps(before, in_playtest);
            if (played) played->push_back(steps);
            if (journal) {
                // Written before the frame runs, so that a crash leaves the
                // steps that led to it.
                for (const ScriptStep& s : steps) std::fprintf(journal, "%lld %s\n", f, step_words(s).c_str());
                std::fflush(journal);
            }
            note_erasing(before, steps);
            const bool was_options = dynamic_cast<const LevelContextMenu*>(before) != nullptr;
            const bool still_running = program_->frame(steps);
            // The screen before the frame may be gone now: only what was
            // learnt of it before the frame is used. The files a close
            // wrote are checked against what the edits before it allowed.
            if (auto what = check(was_options)) return Failure{f, *what};
            if (!still_running) {
                start();
                erasing_ = false;
            }
        }
        return std::nullopt;
    }

private:
    void start() {
        program_.reset();
        program_ = std::make_unique<HeadlessProgram>(base_);
    }

    // Objects may leave a level file only when they were erased or deleted
    // in an editor: from the first press or key that could have done so
    // until the documents are thrown away (a list or menu shows, or the
    // program starts again).
    void note_erasing(const Scene* s, const std::vector<ScriptStep>& steps) {
        if (!dynamic_cast<const LevelEditor*>(s)) return;
        for (const ScriptStep& st : steps)
            if (st.kind == ScriptStep::Kind::Event &&
                (st.event.type == EventType::MouseDown || st.event.type == EventType::KeyDown ||
                 st.event.type == EventType::MouseMotion))
                erasing_ = true;
    }

    std::optional<std::string> check(bool was_options) {
        const Scene* now = program_->app.scene.get();
        if (!now) return "no screen is current";
        if (!now->invariants_hold()) return "the current screen's bookkeeping disagrees with itself";
        Files files = read_files(base_);
        std::optional<std::string> problem;
        for (const auto& [p, text] : files) {
            auto old = files_.find(p);
            const bool changed = old == files_.end() || old->second != text;
            if (!changed) continue;
            const std::string top = p.begin()->string();
            const std::string name = p.filename().string();
            if (name.find("zandrilo-tmp") != std::string::npos) return "a temporary file is left: " + p.string();
            if (p == "settings.json") {
                auto doc = parse_json_text(text);
                if (!doc || to_file_text(*doc) != text) return "settings.json is not in the program's form";
                continue;
            }
            if (is_recovered_copy(p)) {
                // A close whose save failed keeps the level in a new copy,
                // beside the level or in the settings' folder; an older
                // copy is never replaced.
                if (old != files_.end()) return "a recovered copy was replaced: " + p.string();
                auto doc = parse_json_text(text);
                if (!doc || to_file_text(*doc) != text) return "a recovered copy is not in the program's form: " + p.string();
                continue;
            }
            if (top == "history") {
                // A version is what a level file held before a write or a
                // delete, and stays as it was kept until the rule drops it.
                if (old != files_.end()) return "a kept version was changed: " + p.string();
                if (name == "level.txt") continue;
                const bool held = std::any_of(files_.begin(), files_.end(), [&](const auto& seen) {
                    return seen.first.begin()->string() == "levels" && seen.second == text;
                });
                if (!held) return "a kept version holds what no level file held: " + p.string();
                continue;
            }
            if (top != "levels") return "a file outside levels/ was written: " + p.string();
            if (name.find(".unreadable") != std::string::npos) continue;
            auto doc = parse_json_text(text);
            if (!doc || to_file_text(*doc) != text) return "a level file is not in the program's form: " + p.string();
            std::multiset<std::string> now_objects = objects_of(text);
            // A file made anew (a new level where a deleted one was) owes
            // nothing to the one before it.
            if (old != files_.end())
                for (const std::string& o : objects_[p])
                    if (!now_objects.count(o) && !erasing_)
                        return "a level file lost an object without an erase: " + p.string() + " " + o;
            objects_[p] = now_objects;
        }
        for (const auto& [p, text] : files_) {
            if (files.count(p)) continue;
            // The history lets its oldest versions go.
            if (p.begin()->string() == "history") continue;
            if (p.begin()->string() != "levels" || !was_options)
                return "a file was deleted: " + p.string();
            objects_.erase(p);
        }
        files_ = std::move(files);
        if (dynamic_cast<const LevelList*>(now) || dynamic_cast<const EditorMenu*>(now) ||
            dynamic_cast<const MainMenu*>(now))
            erasing_ = false;
        return problem;
    }

    fs::path base_;
    std::unique_ptr<HeadlessProgram> program_;
    Files files_;
    std::map<fs::path, std::multiset<std::string>> objects_;
    bool erasing_ = false;
};

struct TempBase {
    explicit TempBase(const std::string& kind, const ProgramFolders& shipped) {
        std::random_device rd;
        path = fs::temp_directory_path() / ("zandrilo-monkey-" + std::to_string(rd()) + std::to_string(rd()));
        make_base(path, kind, shipped);
    }
    ~TempBase() {
        std::error_code ec;
        fs::permissions(path / "levels", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    TempBase(const TempBase&) = delete;
    TempBase& operator=(const TempBase&) = delete;
    fs::path path;
};

std::string script_text(const std::vector<std::vector<ScriptStep>>& frames);

}  // namespace

int cmd_monkey(const std::vector<std::string>& args) {
    std::optional<long long> seed, events;
    std::optional<std::string> base;
    std::string kind = "shipped";
    std::string out_file;
    CommandOptions options("monkey", MONKEY_HELP);
    options.number("--seed", 0, "a whole number", seed)
        .number("--events", 0, "a whole number", events)
        .text("--base", base)
        .value("--start",
               [&kind](const std::string& v) -> std::optional<std::string> {
                   if (std::find(KINDS.begin(), KINDS.end(), v) == KINDS.end())
                       return "--start is shipped, empty, missing, hostile, readonly or badsettings";
                   kind = v;
                   return std::nullopt;
               })
        .text("--out", out_file);
    if (auto status = options.parse(args)) return *status;
    if (!seed || !events) return options.usage_error("--seed and --events are needed");
    if (out_file.empty()) out_file = "monkey-" + std::to_string(*seed) + ".txt";
    const std::string journal_file = out_file + ".steps";
    if (base && !options.is_base(*base)) return 2;
    // Both are written during the storm, which may run for hours.
    if (!options.can_write(out_file) || !options.can_write(journal_file)) return 2;

    const ProgramFolders shipped = tool_folders();
    // About two events a frame.
    const long long frames = (*events + 1) / 2 + 1;
    Monkey monkey(static_cast<unsigned>(*seed));
    std::vector<std::vector<ScriptStep>> played;
    std::optional<Failure> failure;
    std::map<std::string, long long> visits;
    // A crash ends the process before anything is reported: the steps played
    // so far are in the journal, which a run that ends well removes.
    std::FILE* journal = std::fopen(journal_file.c_str(), "w");
    std::printf("monkey: seed %lld from a '%s' folder; the steps go to %s as they are played\n", *seed,
                base ? "given" : kind.c_str(), journal_file.c_str());
    std::fflush(stdout);
    Progress progress("monkey");
    if (base) {
        Storm storm(*base);
        storm.journal = journal;
        storm.progress = &progress;
        failure = storm.run(nullptr, &monkey, frames, &played);
        visits = storm.visits;
    } else {
        TempBase folder(kind, shipped);
        Storm storm(folder.path);
        storm.journal = journal;
        storm.progress = &progress;
        failure = storm.run(nullptr, &monkey, frames, &played);
        visits = storm.visits;
    }
    progress.clear();
    if (journal) std::fclose(journal);
    std::remove(journal_file.c_str());
    std::string where;
    for (const auto& [name, n] : visits) where += " " + name + " " + std::to_string(n);
    if (!failure) {
        std::printf("monkey: seed %lld, %lld frames, every check held; frames by screen:%s\n", *seed, frames,
                    where.c_str());
        return 0;
    }
    played.resize(static_cast<std::size_t>(failure->frame));
    std::printf("monkey: seed %lld failed at frame %lld: %s; shortening the steps for at most a minute\n", *seed,
                failure->frame, failure->what.c_str());
    std::fflush(stdout);
    // Shorten: drop frames' steps while the same failure still shows, from a
    // fresh folder of the same kind each time, for as long as the budget lasts.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto in_budget = [&] { return std::chrono::steady_clock::now() < give_up; };
    if (!base) {
        for (std::size_t chunk = played.size() / 2; chunk >= 1 && in_budget(); chunk /= 2) {
            for (std::size_t at = 0; at + chunk <= played.size() && in_budget();) {
                std::vector<std::vector<ScriptStep>> trial = played;
                bool dropped = false;
                for (std::size_t k = at; k < at + chunk; ++k) {
                    dropped = dropped || !trial[k].empty();
                    trial[k].clear();
                }
                bool same = false;
                if (dropped) {
                    TempBase folder(kind, shipped);
                    auto again = Storm(folder.path).run(&trial, nullptr, static_cast<long long>(trial.size()), nullptr);
                    same = again && again->what == failure->what;
                    if (same) {
                        trial.resize(static_cast<std::size_t>(again->frame));
                        played = trial;
                    }
                }
                if (!same) at += chunk;
            }
            if (chunk == 1) break;
        }
    }
    std::ofstream(out_file) << "# zandrilo-tool monkey --seed " << *seed << " --start " << kind << ": "
                            << failure->what << "\n"
                            << script_text(played);
    std::printf("monkey: seed %lld failed at frame %lld: %s\n", *seed, failure->frame, failure->what.c_str());
    std::printf("monkey: a script that shows it from a fresh '%s' folder: %s\n", kind.c_str(), out_file.c_str());
    return 1;
}

namespace {

std::string script_text(const std::vector<std::vector<ScriptStep>>& frames) {
    std::string out;
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (const ScriptStep& s : frames[f]) out += std::to_string(f + 1) + " " + step_words(s) + "\n";
    return out;
}

}  // namespace
