#include "storage/folders/program_folders.hpp"

#include "storage/files/folder_lock.hpp"
#include "storage/guarded.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string_view>

namespace fs = std::filesystem;

namespace {

std::string env_value(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The user's folder of a kind for this program: $xdg/zandrilo, or
// ~/.local/<under_home>/zandrilo; empty when the environment names neither.
// Relative values are ignored, as the base-directory convention asks.
fs::path user_folder(const std::string& xdg_value, const UserEnvironment& env, const char* under_home) {
    const fs::path xdg = xdg_value;
    if (xdg.is_absolute()) return xdg / "zandrilo";
    const fs::path home = env.home;
    if (home.is_absolute()) return home / ".local" / under_home / "zandrilo";
    return {};
}

// Staging folders are named STAGING_PREFIX and a random number.
constexpr std::string_view STAGING_PREFIX = ".levels-";

// Removes the staging folders that starts killed while they copied left in
// `base`. Only under the folder's lock, when no other start can be copying.
void clear_stale_staging(const fs::path& base) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(STAGING_PREFIX)) continue;
        std::error_code ignored;
        if (entry.symlink_status(ignored).type() == fs::file_type::directory) fs::remove_all(entry.path(), ignored);
    }
}

std::string describe(const std::string& what, const fs::path& p, const std::error_code& ec) {
    return what + " " + p.string() + ": " + ec.message();
}

}  // namespace

UserEnvironment UserEnvironment::of_this_process() {
    return {env_value("XDG_DATA_HOME"), env_value("HOME"), env_value("XDG_STATE_HOME")};
}

ProgramFolders folders_in(const fs::path& dir) noexcept {
    ProgramFolders f;
    f.paths = Paths::from_base(dir);
    f.samples = f.paths.levels_dir;
    return f;
}

ProgramFolders locate_program_folders(const fs::path& exe_dir, const UserEnvironment& env) noexcept {
    return guarded(
        [&]() -> ProgramFolders {
            std::error_code ec;
            // The history is the user's, for a build as for an install: deleting
            // a build folder must not take it along.
            const fs::path state = user_folder(env.xdg_state_home, env, "state");
            const auto beside_executable = [&] {
                ProgramFolders f = folders_in(exe_dir);
                if (!state.empty()) f.paths.history = state / "history";
                return f;
            };
            if (fs::is_directory(exe_dir / "assets", ec)) return beside_executable();
            const fs::path data = (exe_dir / INSTALLED_DATA_FROM_BIN).lexically_normal();
            // Neither beside the executable nor installed: the program still starts,
            // with placeholders, and keeps its files beside itself as a build does.
            if (!fs::is_directory(data, ec)) return beside_executable();

            ProgramFolders f;
            f.in_user_folder = true;
            f.samples = data / INSTALLED_SAMPLES;
            const fs::path user = user_folder(env.xdg_data_home, env, "share");
            if (user.empty()) {
                f.error = "cannot tell where to keep your levels: neither XDG_DATA_HOME nor HOME names an absolute folder";
            } else {
                f.paths = Paths::from_base(user);
                // With no state folder named, the history stays beside the levels
                // folder, never in it.
                f.paths.history = (state.empty() ? user : state) / "history";
            }
            f.paths.assets = data / "assets";
            f.paths.sprites = f.paths.assets / "sprites";
            return f;
        },
        [&] { return folders_in(exe_dir); });
}

std::string prepare_user_folder(const ProgramFolders& folders) noexcept {
    return guarded(
        [&]() -> std::string {
            if (!folders.in_user_folder) return {};
            if (!folders.error.empty()) return folders.error;
            const fs::path& base = folders.paths.base;
            const fs::path& levels = folders.paths.levels_dir;
            std::error_code ec;
            fs::create_directories(base, ec);
            if (ec) return describe("cannot make", base, ec);
            const FolderLock lock(base);
            if (lock.held()) clear_stale_staging(base);
            // Any levels/ at all, even a dangling link, is the user's: leave it be.
            const fs::file_type existing = fs::symlink_status(levels, ec).type();
            if (existing != fs::file_type::not_found) return ec ? describe("cannot look at", levels, ec) : std::string();

            // Fill a fresh folder and rename it into place: a copy cut short leaves
            // no half-filled levels/ that would stop the next start from copying.
            std::random_device rd;
            const fs::path staging = base / (std::string(STAGING_PREFIX) + std::to_string(rd()) + std::to_string(rd()));
            if (!fs::create_directory(staging, ec)) return describe("cannot make", staging, ec);
            auto give_up = [&](const std::string& why) {
                std::error_code ignored;
                fs::remove_all(staging, ignored);
                return why;
            };
            fs::directory_iterator it(folders.samples, ec);
            if (ec) return give_up(describe("cannot read the sample levels in", folders.samples, ec));
            for (const fs::directory_entry& entry : it) {
                if (entry.path().extension() != ".json" || !entry.is_regular_file(ec)) continue;
                const fs::path copy = staging / entry.path().filename();
                if (!fs::copy_file(entry.path(), copy, ec)) return give_up(describe("cannot copy", entry.path(), ec));
                // Installed files may be read-only; the user's copies are theirs to edit.
                fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
            }
            fs::rename(staging, levels, ec);
            if (ec) {
                // Another start of the program may have put its levels/ there first.
                std::error_code ignored;
                if (fs::symlink_status(levels, ignored).type() != fs::file_type::not_found) return give_up({});
                return give_up(describe("cannot make", levels, ec));
            }
            return {};
        },
        [](const std::exception& e) { return std::string(e.what()); });
}
