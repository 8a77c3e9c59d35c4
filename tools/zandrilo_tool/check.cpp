// zandrilo-tool check: reports what in a level file a designer would want to fix.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/world.hpp"
#include "command_options.hpp"
#include "commands.hpp"
#include "human_figures.hpp"
#include "level_reading.hpp"
#include "content/catalogue.hpp"
#include "storage/files/whole_file_read.hpp"
#include "storage/json/json_value_text.hpp"
#include "storage/level/level_document.hpp"
#include "playtest/solver/solver.hpp"
#include "progress.hpp"
#include "solve_report.hpp"
#include "storage/level/level_load_save.hpp"
#include "storage/level/level_codec.hpp"
#include "storage/json/json_whole.hpp"
#include "storage/level/music_path.hpp"
#include "headless.hpp"

namespace {

using Json = nlohmann::ordered_json;

const char* CHECK_HELP =
    "usage: zandrilo-tool check FILE... [--solve] [--all]\n"
    "\n"
    "For each level file prints its name and how many objects it holds, then\n"
    "one indented line per problem, naming the object by its index in\n"
    "\"objects\" (counting from 0):\n"
    "  - an object the play-test leaves out, and why: not an object, a\n"
    "    \"gx\" or \"gy\" that is missing, not a whole number (true and 9.0\n"
    "    are not) or beyond +-1000000 cells, an \"id\" missing or not a string;\n"
    "  - an \"id\" that is no palette object's id;\n"
    "  - two or more objects in one cell;\n"
    "  - an object the editor cannot reach by clicking: a row above 1 or\n"
    "    below 10, or a column left of 0;\n"
    "  - a \"rot\" that is not a whole multiple of 90.\n"
    "Then what the program would quietly make something else: no \"objects\"\n"
    "list (a level with none), a colour in \"settings\" that is not three whole\n"
    "numbers from 0 to 255 (the level settings show the default), a music file\n"
    "that is not among the program's music files (the play-test plays none).\n"
    "Of a problem that many objects share (the same row out of reach, the same\n"
    "unknown id, the same reason to be left out, cells shared) the first five\n"
    "lines are printed, then one that counts the rest: \"\u2026 and 99,995 more\n"
    "objects in row 0\". --all prints every line.\n"
    "\n"
    "--solve adds one more line for each level: whether a play-test run can\n"
    "complete it and in how many frames, as 'zandrilo-tool solve' finds it; a\n"
    "level that cannot be completed counts as a problem.\n"
    "\n"
    "A file that cannot be read at all is said so on standard error, with the\n"
    "reason; the reports go to standard output. On a terminal, standard error\n"
    "shows one updating line of which file is being checked or solved.\n"
    "\n"
    "A file that is not a JSON object is said so, with what the program does\n"
    "with it: the level list shows it as a new default level, and 'zandrilo\n"
    "FILE' refuses to open it.\n"
    "\n"
    "Exit status: 0 when no file has a problem, 1 when any has, 2 when a file\n"
    "cannot be read as a JSON object (or is larger than the 128 MiB the\n"
    "program reads) or on a usage error.\n";

// The canvas shows rows 1 to FLOOR_GY and, since the camera never moves
// left of x 0, columns from 0 on; a click can place nothing elsewhere.
constexpr int FIRST_CLICKABLE_ROW = 1;
constexpr int LAST_CLICKABLE_ROW = FLOOR_GY;
constexpr int FIRST_CLICKABLE_COLUMN = 0;

// A JSON value as a short phrase for a message, ASCII only.
std::string describe(const Json& v) {
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return to_file_text(v);
}

// Why the play-test has no kind for an object whose coordinates it reads,
// or empty when its "id" is text.
std::string id_problem(const Json& obj) {
    const auto id = obj.find("id");
    if (id == obj.end()) return "no \"id\"";
    if (!id->is_string()) return "\"id\" is not a string (" + describe(*id) + ")";
    return {};
}

// A JSON value on one line, ASCII only, as a message quotes it.
std::string compact(const Json& v) { return v.dump(-1, ' ', true, Json::error_handler_t::replace); }

std::string join_indices(const std::vector<std::size_t>& indices) {
    std::string out;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0) out += i + 1 == indices.size() ? " and " : ", ";
        out += std::to_string(indices[i]);
    }
    return out;
}

// One line of a report, and the kind of problem it shares with others: a
// generated or damaged level can hold a hundred thousand objects with the
// same problem, and what a designer needs is a few of them and the count.
struct Problem {
    std::string line;
    std::string kind;  // the others of its kind, as "... and N more KIND" names them
};

std::vector<Problem> object_problems(const ObjectList& objects) {
    std::vector<Problem> problems;
    // Every usable object's cell with its index, to find the shared cells.
    struct Placed {
        int gx;
        int gy;
        std::size_t index;
        bool operator<(const Placed& o) const { return std::tie(gx, gy, index) < std::tie(o.gx, o.gy, o.index); }
    };
    std::vector<Placed> placed;
    placed.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string who = "object " + std::to_string(i);
        // The play-test reads objects through the same function, so what is
        // reported here as left out is exactly what it leaves out.
        const auto left_out = [&](const std::string& why, const std::string& kind) {
            problems.push_back({who + ": left out of play: " + why, kind});
        };
        std::string why;
        const auto fields = objects.fields(i, &why);
        if (!fields) {
            const Json obj = objects.entry(i);
            if (!obj.is_object()) {
                left_out(why + " (" + describe(obj) + ")", "entries that are not objects");
                continue;
            }
            if (const std::string id = id_problem(obj); !id.empty()) why += "; " + id;
            left_out(why, "objects left out of play: " + why);
            continue;
        }
        if (fields->id == nullptr) {
            const std::string id = id_problem(objects.entry(i));
            left_out(id, "objects left out of play: " + id);
        } else if (find_palette_item(*fields->id) == nullptr) {
            const std::string id = describe(Json(*fields->id));
            problems.push_back({who + ": unknown id " + id, "objects with unknown id " + id});
        }
        if (fields->gx < FIRST_CLICKABLE_COLUMN) {
            problems.push_back({who + ": column " + std::to_string(fields->gx) +
                                    " cannot be reached by clicking in the editor (columns 0 and right of it)",
                                "objects left of column 0"});
        }
        if (fields->gy < FIRST_CLICKABLE_ROW || fields->gy > LAST_CLICKABLE_ROW) {
            const std::string row = "row " + std::to_string(fields->gy);
            problems.push_back({who + ": " + row + " cannot be reached by clicking in the editor (rows 1 to 10)",
                                "objects in " + row});
        }
        if (fields->rot && *fields->rot % 90 != 0) {
            problems.push_back({who + ": rot " + std::to_string(*fields->rot) +
                                    " is not a multiple of 90 (the editor turns objects by quarters from it)",
                                "objects turned by other than quarters"});
        } else if (const Json* odd = objects.odd_entry(i); !fields->rot && odd && odd->contains("rot")) {
            const Json& rot = (*odd)["rot"];
            std::string why = " is not a number (the editor turns it by quarters from 0)";
            if (rot.is_number())
                why = std::fabs(rot.get<double>()) > INT32_MAX ? " is out of range" : " is not a whole number";
            problems.push_back({who + ": rot " + compact(rot) + why, "objects with a rot that is no whole number"});
        }
        placed.push_back(Placed{fields->gx, fields->gy, i});
    }
    // Shared cells in the order of their first object.
    std::sort(placed.begin(), placed.end());
    std::vector<std::pair<std::vector<std::size_t>, std::string>> shared;
    for (std::size_t a = 0; a < placed.size();) {
        std::size_t b = a + 1;
        while (b < placed.size() && placed[b].gx == placed[a].gx && placed[b].gy == placed[a].gy) ++b;
        if (b - a > 1) {
            std::vector<std::size_t> indices;
            for (std::size_t k = a; k < b; ++k) indices.push_back(placed[k].index);
            shared.emplace_back(std::move(indices),
                                "(" + std::to_string(placed[a].gx) + ", " + std::to_string(placed[a].gy) + ")");
        }
        a = b;
    }
    std::sort(shared.begin(), shared.end());
    for (const auto& [indices, cell] : shared) {
        problems.push_back({"objects " + join_indices(indices) + " share cell " + cell, "shared cells"});
    }
    return problems;
}

// Why a colour component is none, or empty when it is one.
std::string component_problem(const Json& c) {
    if (!c.is_number()) return describe(c) + " is not a number";
    if (whole_within(c, 0, 255)) return {};
    const bool whole = c.is_number_integer() || c.is_number_unsigned();
    if (whole || c.get<double>() < 0 || c.get<double>() > 255) return describe(c) + " is out of range 0-255";
    return describe(c) + " is not a whole number";
}

// Of the level's settings, what the program quietly makes something else:
// a colour the level settings show as the default (and their next save
// writes), a music file the play-test does not play.
std::vector<Problem> settings_problems(const LevelData& doc, const std::filesystem::path& music_dir) {
    std::vector<Problem> problems;
    for (const auto& [which, key] : {std::pair{LevelColour::Background, "bg_color"},
                                     std::pair{LevelColour::Ground, "ground_color"}}) {
        const StoredColour stored = stored_level_colour(doc, which);
        if (!stored.present || stored.rgb) continue;
        const Json& v = (*doc.member("settings"))[key];
        std::string why;
        if (!v.is_array() || v.size() != 3) {
            why = "not three numbers";
        } else {
            for (const Json& c : v) {
                const std::string problem = component_problem(c);
                if (!problem.empty()) why += (why.empty() ? "" : ", ") + problem;
            }
        }
        problems.push_back({std::string("settings ") + key + " " + compact(v) + " is no colour: " + why +
                                "; the level settings show the default colour, and their next save writes it",
                            key});
    }
    const StoredMusic music = stored_level_music(doc);
    if (music.present && !music.name) {
        problems.push_back({"settings music " + compact((*doc.member("settings"))["music"]) +
                                " is not a file name; the play-test plays no music",
                            "music"});
    } else if (music.name && !music.name->empty() && !is_music_file(music_dir, *music.name)) {
        problems.push_back({"settings music " + compact(Json(*music.name)) + " is not among the music files in " +
                                music_dir.string() + "; the play-test plays no music",
                            "music"});
    }
    return problems;
}

// A report gives the first EXAMPLES lines of each kind of problem and then
// how many more there are; a kind with just one line more gives that line.
constexpr std::size_t EXAMPLES = 5;

void print_problems(const std::vector<Problem>& problems, bool all) {
    std::unordered_map<std::string, std::size_t> total;
    std::unordered_map<std::string, std::size_t> printed;
    for (const Problem& p : problems) ++total[p.kind];
    for (const Problem& p : problems) {
        const std::size_t of_kind = total[p.kind];
        const bool cut = !all && of_kind > EXAMPLES + 1;
        std::size_t& n = printed[p.kind];
        if (cut && n == EXAMPLES) continue;
        std::printf("  %s\n", p.line.c_str());
        if (++n == EXAMPLES && cut)
            std::printf("  \u2026 and %s more %s\n", grouped(static_cast<long long>(of_kind - EXAMPLES)).c_str(),
                        p.kind.c_str());
    }
}

// How check reads its files and what it says of them.
struct CheckRun {
    const CommandOptions& options;
    Progress& progress;
    bool solve = false;
    bool all = false;
    // The music files a level may name, as the program finds its assets.
    std::filesystem::path music_dir;

    // 0 when the file has no problem, 1 when it has, 2 when it cannot be read.
    int check_file(const std::string& name, const std::string& where) const;
};

int CheckRun::check_file(const std::string& name, const std::string& where) const {
    if (progress.due()) progress.show(where);
    const LevelFileText file = read_level_file_text(name);
    progress.clear();
    switch (file.problem) {
    case LevelFileText::Problem::None:
        break;
    case LevelFileText::Problem::TooLarge:
        std::printf("%s: %s, which the program does not read; it shows as an empty level and is not saved over\n",
                    name.c_str(), file.problem_text().c_str());
        return 2;
    case LevelFileText::Problem::NotAFile:
        options.error(name + ": cannot be read: " + why_unreadable(name));
        return 2;
    case LevelFileText::Problem::NotJson:
    case LevelFileText::Problem::NotAnObject:
        std::printf("%s: %s; the level list shows it as a new default level, and 'zandrilo %s' refuses to open it\n",
                    name.c_str(), file.problem_text().c_str(), name.c_str());
        return 2;
    }
    const LevelData* doc = &file.doc;
    const ObjectList* objects = doc->objects();
    int status = 0;
    if (const Json* other = doc->member("objects")) {
        std::printf("%s: 0 objects\n  \"objects\" is not an array (%s)\n", name.c_str(), describe(*other).c_str());
        status = 1;
    } else if (!objects) {
        std::printf("%s: 0 objects\n  no \"objects\" list: the program opens it as a level with none\n", name.c_str());
        status = 1;
    } else {
        std::printf("%s: %s\n", name.c_str(), grouped_count(static_cast<long long>(objects->size()), "object", "objects").c_str());
        if (objects) {
            const auto problems = object_problems(*objects);
            print_problems(problems, all);
            if (!problems.empty()) status = 1;
        }
    }
    const auto quiet_changes = settings_problems(*doc, music_dir);
    print_problems(quiet_changes, all);
    if (!quiet_changes.empty()) status = 1;
    if (solve) {
        // The line that says whether the level can be completed; a level
        // that cannot counts as a problem.
        LevelData level = *doc;
        add_missing_level_members(level);
        SolveResult result;
        progress.during(where + ", solving", [&] { result = solve_level(level); });
        std::printf("  solve: %s\n", solve_outcome_text(result).c_str());
        if (result.outcome != SolveOutcome::Completed) status = 1;
    }
    return status;
}

}  // namespace

int cmd_check(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool solve = false;
    bool all = false;
    CommandOptions options("check", CHECK_HELP);
    options.operands("FILE", files).flag("--solve", solve).flag("--all", all);
    if (auto status = options.parse(args)) return *status;
    Progress progress("check");
    const CheckRun run{options, progress, solve, all, tool_folders().paths.music_dir()};
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string where = "file " + std::to_string(i + 1) + " of " + std::to_string(files.size()) + ", " +
                                  files[i];
        status = std::max(status, run.check_file(files[i], where));
    }
    return status;
}
