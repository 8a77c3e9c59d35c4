/*
 * Builds throwaway program folders and plays storms on them, one headless program at a time.
 * Random runs and replays share one loop, which asks a callable for a frame's steps, shows them to
 * the checks, runs the frame and stops at the first check that fails. When a program closes, a new
 * one starts on the same folder, so what was saved carries over, and the same checks go on through
 * the whole storm.
 */
#include "monkey_storm.hpp"

#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#include "menus/level_options.hpp"
#include "monkey_checks.hpp"
#include "program/headless_program.hpp"

namespace fs = std::filesystem;

namespace {

void write_whole_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

void make_storm_folder(const fs::path& base, const std::string& kind, const ProgramFolders& shipped) {
    std::error_code ec;
    fs::create_directories(base, ec);
    // A relative link target is resolved from the directory that holds the link, so the path has
    // to be absolute to reach the assets from here.
    fs::create_directory_symlink(fs::absolute(shipped.paths.assets), base / "assets", ec);
    const fs::path levels = base / "levels";
    // This leaves before levels/ is made; the kind "empty" goes on and gets the directory with
    // nothing in it.
    if (kind == "missing") return;
    fs::create_directories(levels, ec);
    if (kind == "shipped" || kind == "readonly" || kind == "badsettings") {
        for (const auto& e : fs::directory_iterator(shipped.samples, ec))
            if (e.path().extension() == ".json") fs::copy_file(e.path(), levels / e.path().filename(), ec);
    }
    if (kind == "hostile") {
        write_whole_file(levels / "broken.json", "{\"name\": \"half\", \"objects\": [");
        write_whole_file(levels / "array.json", "[1, 2, 3]");
        write_whole_file(levels / "types.json",
                         R"({"name": 42, "objects": {"id": "block"}, "settings": "none", "extra": [null, true]})");
        write_whole_file(levels / "odd_objects.json",
                         R"({"name": "odd", "objects": [7, {"id": "block"}, {"id": 5, "gx": 1, "gy": 9},)"
                         R"( {"id": "spike", "gx": 1e400, "gy": 9}, {"id": "block", "gx": 3.5, "gy": 9},)"
                         R"( {"id": "block", "gx": 99999999999, "gy": -99999999999}, {"id": "nosuch", "gx": 4, "gy": 9},)"
                         R"( {"id": "block", "gx": 5, "gy": 9, "rot": "x"}, {"id": "block", "gx": 5, "gy": 9}],)"
                         R"( "settings": {"bg_color": [999, -1, "x"], "ground_color": 3, "music": "../../etc/passwd"}})");
        write_whole_file(levels / "bom.json", "\xEF\xBB\xBF{\"name\": \"bom\", \"objects\": []}");
        // The length is passed because a string made from the bare literal would end at the NUL
        // inside it.
        write_whole_file(levels / "nul.json", std::string("{\"name\": \"kept\"}\0{\"more\": 1}", 29));
        // A directory with a level file's extension, then a file with another extension and one
        // whose extension differs in case.
        fs::create_directories(levels / "folder.json", ec);
        write_whole_file(levels / "notes.txt", "not a level");
        write_whole_file(levels / "level2.JSON", "{}");
    }
    if (kind == "badsettings")
        write_whole_file(base / "settings.json", R"({"wave_trail": "yes", "music_volume": [1], "x": 1})");
    // This comes last, since the levels could not be copied into a directory without write
    // permission.
    if (kind == "readonly") fs::permissions(levels, fs::perms::owner_read | fs::perms::owner_exec, ec);
}

}  // namespace

// These are the names make_storm_folder compares with; a name it does not know gives the same
// folder as "empty".
const std::vector<std::string> STORM_FOLDER_KINDS = {"shipped", "empty", "missing", "hostile", "readonly", "badsettings"};

StormFolder::StormFolder(const std::string& kind, const ProgramFolders& shipped) {
    std::random_device rd;
    path = fs::temp_directory_path() / ("zandrilo-monkey-" + std::to_string(rd()) + std::to_string(rd()));
    make_storm_folder(path, kind, shipped);
}

StormFolder::~StormFolder() {
    std::error_code ec;
    // Entries cannot be removed from a directory that is not writable, so the "readonly" kind
    // needs its permissions back first. remove_all then deletes the assets link itself and not the
    // directory it points to.
    fs::permissions(path / "levels", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

std::optional<StormFailure> Storm::run(RandomInput& input, long long frames, StormSteps* played) {
    return play(frames, [&input](long long, const Scene& s) { return input.frame_steps(s); }, played);
}

std::optional<StormFailure> Storm::replay(const StormSteps& steps) {
    // Frame f reads entry f - 1, and nothing is recorded, as the steps are already at hand.
    return play(
        static_cast<long long>(steps.size()),
        [&steps](long long f, const Scene&) { return steps[static_cast<std::size_t>(f - 1)]; }, nullptr);
}

// steps_of is called once a frame with the frame's number, from 1, and the screen shown before it.
template <class StepsOf>
std::optional<StormFailure> Storm::play(long long frames, StepsOf steps_of, StormSteps* played) {
    // The checks take their first look at the folder before the program starts, so files written
    // during its start are compared too.
    StormChecks checks(base_);
    auto program = std::make_unique<HeadlessProgram>(base_);
    for (long long f = 1; f <= frames; ++f) {
        if (progress && progress->due())
            progress->show("frame " + std::to_string(f) + " of " + std::to_string(frames));
        const Scene* before = program->app.scene.get();
        const std::string_view screen = before->name();
        ++visits[std::string(screen)];
        std::vector<ScriptStep> steps = steps_of(f, *before);
        // Recorded before the frame runs, so when frame f fails the steps that broke it are the
        // last entry added.
        if (played) played->push_back(steps);
        if (journal) {
            // Written before the frame runs, so that a crash leaves the
            // steps that led to it.
            for (const ScriptStep& s : steps) std::fputs(script_line({f, s}).c_str(), journal);
            std::fflush(journal);
        }
        checks.note_input(screen, steps);
        const bool was_options = screen == LevelOptions::NAME;
        const bool still_running = program->frame(steps);
        // The screen before the frame may be gone now: only what was learnt
        // of it before the frame is used. The files a close wrote are
        // checked against what the edits before it allowed.
        if (auto what = checks.after_frame(program->app.scene.get(), was_options)) return StormFailure{f, *what};
        if (!still_running) {
            // The old program is gone before the new one starts.
            program.reset();
            program = std::make_unique<HeadlessProgram>(base_);
            checks.program_restarted();
        }
    }
    return std::nullopt;
}
