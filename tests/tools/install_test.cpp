// The program and the tool as a user gets them: installed into a fresh prefix
// with `cmake --install`, then run headless as a new user whose home is empty.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_helpers.hpp"
#include "support/temp_dir.hpp"
#include "support/tool_run.hpp"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a shell command line, its standard error joined to its output.
Outcome run_command(const std::string& cmd) {
    Outcome r;
    FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 8192> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// What a tree holds: every entry's type, size, permissions and time of change.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& root) {
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const fs::file_status st = e.symlink_status();
        std::string what = std::to_string(static_cast<int>(st.type())) + " " +
                           std::to_string(static_cast<int>(st.permissions()));
        if (fs::is_regular_file(st))
            what += " " + std::to_string(e.file_size()) + " " +
                    std::to_string(e.last_write_time().time_since_epoch().count());
        s[fs::relative(e.path(), root).string()] = what;
    }
    return s;
}

std::vector<std::string> json_names(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> SAMPLES = {"first_steps.json", "grand_tour.json", "gravity_garden.json",
                                          "neon_hangar.json", "wave_tunnel.json"};

// Title screen, Editor, Create, the new-level button, then Escape, which
// saves the new level and goes back to the list.
const char* NEW_LEVEL_SCRIPT =
    "1 move 550 420\n2 down left\n2 up left\n"
    "4 move 550 360\n5 down left\n5 up left\n"
    "7 move 1222 58\n8 down left\n8 up left\n"
    "10 key Escape\n12 quit\n";

class Installed : public ::testing::Test {
protected:
    // One install for every test: what the tests change is only ever under
    // their own homes, which is the point.
    static void SetUpTestSuite() {
        prefix_dir_ = std::make_unique<TempDir>();
        const char* tool = std::getenv("ZANDRILO_TOOL");
        ASSERT_NE(tool, nullptr);
        const fs::path build = fs::path(tool).parent_path();
        const Outcome r = run_command("cmake --install " + tool_run::quoted(build.string()) + " --prefix " +
                                      tool_run::quoted(prefix().string()));
        ASSERT_EQ(r.status, 0) << r.out;
        installed_ = snapshot(prefix());
    }
    static void TearDownTestSuite() { prefix_dir_.reset(); }

    static fs::path prefix() { return prefix_dir_->path() / "usr"; }
    static fs::path bin(const std::string& name) { return prefix() / "bin" / name; }

    // The installed program or tool, run as a new user: an empty home, no
    // other environment, no display and no sound card.
    Outcome as_user(const fs::path& program, const std::string& args, const fs::path& home_dir) {
        return run_command("env -i HOME=" + tool_run::quoted(home_dir.string()) +
                           " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + tool_run::quoted(program.string()) + " " +
                           args);
    }
    Outcome as_user(const fs::path& program, const std::string& args) { return as_user(program, args, home); }

    // The window's program runs until it is stopped: as a desktop stops it,
    // by a request to end, after a moment.
    Outcome start_program_for_a_moment(const std::string& args) {
        return run_command("env -i HOME=" + tool_run::quoted(home.string()) +
                           " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status -s TERM 3 " +
                           tool_run::quoted(bin("zandrilo").string()) + " " + args);
    }

    std::string write_script(const std::string& text) {
        write_bytes(work / "script.txt", text);
        return tool_run::quoted((work / "script.txt").string());
    }

    static std::string project_version() {
        const std::string cmake_lists = read_bytes(tool_run::source_dir() / "CMakeLists.txt");
        const std::string start = "project(zandrilo VERSION ";
        const std::size_t at = cmake_lists.find(start);
        const std::size_t from = at == std::string::npos ? at : at + start.size();
        const std::size_t to = from == std::string::npos ? from : cmake_lists.find_first_not_of("0123456789.", from);
        EXPECT_NE(to, from) << "no version in project()";
        return to == from ? "?" : cmake_lists.substr(from, to - from);
    }

    Installed() {
        fs::create_directories(home);
        fs::create_directories(work);
    }
    void TearDown() override { EXPECT_EQ(snapshot(prefix()), installed_) << "something changed under the prefix"; }

    TempDir dir;
    fs::path home = dir / "home";
    fs::path work = dir / "work";
    fs::path user_levels = home / ".local/share/zandrilo/levels";

    static std::unique_ptr<TempDir> prefix_dir_;
    static Snapshot installed_;
};

std::unique_ptr<TempDir> Installed::prefix_dir_;
Snapshot Installed::installed_;

TEST_F(Installed, EveryFileIsWhereADesktopLooksForIt) {
    for (const char* p : {"bin/zandrilo", "bin/zandrilo-tool"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix() / p)) << p;
        EXPECT_NE(fs::status(prefix() / p).permissions() & fs::perms::others_exec, fs::perms::none) << p;
    }
    std::vector<std::string> expected = {
        "share/applications/zandrilo.desktop",
        "share/metainfo/org.zandrilo.Zandrilo.metainfo.xml",
        "share/man/man6/zandrilo.6",
        "share/man/man1/zandrilo-tool.1",
        "share/bash-completion/completions/zandrilo",
        "share/bash-completion/completions/zandrilo-tool",
        "share/doc/zandrilo/README.md",
        "share/doc/zandrilo/CONTRIBUTING.md",
        "share/doc/zandrilo/docs/command-line-tool.md",
        "share/doc/zandrilo/copyright",
        "share/games/zandrilo/assets/sprites/menu/logo.png",
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        expected.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                           "/apps/zandrilo.png");
    for (const std::string& p : expected) EXPECT_TRUE(fs::is_regular_file(prefix() / p)) << p;

    // The whole assets folder but its licence notices, which the copyright
    // file holds, and of the levels only the samples, in a folder of their
    // own.
    const fs::path src = tool_run::source_dir();
    for (const auto& e : fs::recursive_directory_iterator(src / "assets")) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), src);
        if (e.path().filename().string().starts_with("LICENSE")) {
            EXPECT_FALSE(fs::exists(prefix() / "share/games/zandrilo" / rel)) << rel;
            continue;
        }
        EXPECT_EQ(read_bytes(prefix() / "share/games/zandrilo" / rel), read_bytes(e.path())) << rel;
    }
    EXPECT_EQ(json_names(prefix() / "share/games/zandrilo/samples"), SAMPLES);
    for (const std::string& name : SAMPLES)
        EXPECT_EQ(read_bytes(prefix() / "share/games/zandrilo/samples" / name), read_bytes(src / "levels" / name)) << name;

    // The version of the build in the pages and the software-centre entry.
    const std::string version = project_version();
    EXPECT_NE(read_bytes(prefix() / "share/man/man6/zandrilo.6").find("\"zandrilo " + version + "\""),
              std::string::npos);
    EXPECT_NE(read_bytes(prefix() / "share/metainfo/org.zandrilo.Zandrilo.metainfo.xml")
                  .find("<release version=\"" + version + "\""),
              std::string::npos);
}

// The installed README and the pages it links to: every link to a file of
// the project leads to an installed file.
TEST_F(Installed, EveryLinkOfTheInstalledDocumentsLeadsToAnInstalledFile) {
    const fs::path doc = prefix() / "share/doc/zandrilo";
    std::vector<fs::path> pages{doc / "README.md"};
    std::set<fs::path> seen;
    while (!pages.empty()) {
        const fs::path page = pages.back();
        pages.pop_back();
        if (!seen.insert(page).second) continue;
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        const std::string text = read_bytes(page);
        for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
            const std::size_t end = text.find(')', at);
            ASSERT_NE(end, std::string::npos);
            std::string target = text.substr(at + 2, end - at - 2);
            if (target.find("://") != std::string::npos || target.starts_with("#") || target.starts_with("mailto:"))
                continue;
            target = target.substr(0, target.find('#'));
            const fs::path file = page.parent_path() / target;
            EXPECT_TRUE(fs::exists(file)) << page.filename() << " links to " << target;
            if (file.extension() == ".md" && fs::exists(file)) pages.push_back(fs::weakly_canonical(file));
        }
    }
    EXPECT_GE(seen.size(), 3u) << "the README and at least two pages it links to";
}

// Words of a text with the white space between them folded to one space, and
// the " ." that stands for an empty line in a copyright file dropped.
std::string folded_words(const std::string& text) {
    std::string out;
    std::istringstream words(text);
    for (std::string w; words >> w;) {
        if (w == ".") continue;
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// The value of a paragraph's field on its first line ("Files: a b" gives "a b").
std::string field(const std::string& paragraph, const std::string& name) {
    std::istringstream lines(paragraph);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name + ": ")) return line.substr(name.size() + 2);
    return "";
}

TEST_F(Installed, TheCopyrightFileNamesTheLicenceOfEveryAssetFolderWithItsText) {
    const std::string copyright = read_bytes(prefix() / "share/doc/zandrilo/copyright");
    ASSERT_TRUE(copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    std::vector<std::string> paragraphs;
    for (std::size_t at = 0; at < copyright.size();) {
        const std::size_t end = std::min(copyright.find("\n\n", at), copyright.size());
        paragraphs.push_back(copyright.substr(at, end - at));
        at = end + 2;
    }
    // A licence is named by each folder's "Files:" paragraph, and its text
    // stands in a paragraph of its own.
    auto licence_of = [&](const std::string& pattern) {
        for (const std::string& p : paragraphs) {
            std::istringstream files(field(p, "Files"));
            for (std::string f; files >> f;)
                if (f == pattern) return field(p, "License");
        }
        return std::string();
    };
    auto has_text = [&](const std::string& licence) {
        return std::any_of(paragraphs.begin(), paragraphs.end(), [&](const std::string& p) {
            return p.starts_with("License: " + licence + "\n ");
        });
    };
    const fs::path src = tool_run::source_dir();
    for (const auto& e : fs::directory_iterator(src / "assets")) {
        const std::string pattern = "assets/" + e.path().filename().string() + "/*";
        const std::string licence = licence_of(pattern);
        EXPECT_FALSE(licence.empty()) << pattern << " is in no Files: paragraph with a License:";
        EXPECT_TRUE(has_text(licence)) << licence << " has no text";
    }
    EXPECT_EQ(licence_of("*"), "Expat");
    // The licences' words are those of the files that state them.
    const std::string font = folded_words(read_bytes(src / "assets/font/LICENSE.txt"));
    const std::string code = folded_words(read_bytes(src / "LICENSE"));
    const std::string all = folded_words(copyright);
    EXPECT_NE(all.find("License: Bitstream-Vera " + font.substr(font.find("Permission is hereby granted"))),
              std::string::npos);
    EXPECT_NE(all.find("License: Expat " + code.substr(code.find("Permission is hereby granted"))),
              std::string::npos);
}

TEST_F(Installed, ANewUserGetsTheSamplesAndMakesLevelsInTheirOwnFolder) {
    const Outcome r = as_user(bin("zandrilo-tool"), "drive " + write_script(NEW_LEVEL_SCRIPT));
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> expected = SAMPLES;
    expected.push_back("level1.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(json_names(user_levels), expected);
    for (const std::string& name : SAMPLES)
        EXPECT_EQ(read_bytes(user_levels / name), read_bytes(prefix() / "share/games/zandrilo/samples" / name)) << name;
    EXPECT_NE(read_bytes(user_levels / "level1.json").find("\"name\": \"Unnamed\""), std::string::npos);

    // A deleted sample stays deleted at the next start.
    fs::remove(user_levels / "grand_tour.json");
    const Outcome again = as_user(bin("zandrilo-tool"), "drive " + write_script("1 quit\n"));
    ASSERT_EQ(again.status, 0) << again.out;
    expected.erase(std::find(expected.begin(), expected.end(), "grand_tour.json"));
    EXPECT_EQ(json_names(user_levels), expected);
}

TEST_F(Installed, XdgDataHomeNamesTheUsersFolder) {
    const fs::path data = dir / "data";
    const Outcome r = run_command("env -i HOME=" + tool_run::quoted(home.string()) +
                                  " XDG_DATA_HOME=" + tool_run::quoted(data.string()) +
                                  " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                  tool_run::quoted(bin("zandrilo-tool").string()) + " drive " +
                                  write_script("1 quit\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(json_names(data / "zandrilo/levels"), SAMPLES);
    EXPECT_FALSE(fs::exists(home / ".local"));
}

TEST_F(Installed, TheProgramStartsHeadlessAndMakesTheUsersFolder) {
    const Outcome r = start_program_for_a_moment("");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(json_names(user_levels), SAMPLES);
}

TEST_F(Installed, TheProgramTakesAnotherFolderAsItsOwnWithBase) {
    fs::create_directories(work / "own/levels");
    const Outcome r = start_program_for_a_moment("--base " + tool_run::quoted((work / "own").string()));
    EXPECT_EQ(r.status, 0) << r.out;
    // The user's folder is not even made, and nothing is copied into DIR.
    EXPECT_FALSE(fs::exists(home / ".local"));
    EXPECT_EQ(json_names(work / "own/levels"), std::vector<std::string>{});
}

// An install into a user's home with the prefix ~/.local, as the README says,
// where the installed program's own data and the user's levels share
// ~/.local/share.
class HomeInstall : public ::testing::Test {
protected:
    Outcome install(const fs::path& prefix, const std::string& xdg_data_home = "") {
        const fs::path build = fs::path(std::getenv("ZANDRILO_TOOL")).parent_path();
        return run_command("env HOME=" + tool_run::quoted(home.string()) +
                           " XDG_DATA_HOME=" + tool_run::quoted(xdg_data_home) + " cmake --install " +
                           tool_run::quoted(build.string()) + " --prefix " + tool_run::quoted(prefix.string()));
    }
    Outcome start() {
        write_bytes(dir / "quit.txt", "1 quit\n");
        return run_command("env -i HOME=" + tool_run::quoted(home.string()) +
                           " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                           tool_run::quoted((local / "bin/zandrilo-tool").string()) + " drive " +
                           tool_run::quoted((dir / "quit.txt").string()));
    }

    TempDir dir;
    fs::path home = dir / "home";
    fs::path local = home / ".local";
    fs::path data = local / "share/zandrilo";
};

TEST_F(HomeInstall, AnotherInstallLeavesTheUsersLevelsAsTheyAre) {
    Outcome r = install(local);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(data)) << "the install wrote into the user's own folder";
    r = start();
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(json_names(data / "levels"), SAMPLES);

    // A sample the user edited, and one they deleted, as after a git pull
    // and a new install.
    write_bytes(data / "levels/first_steps.json", "{\"name\": \"mine now\"}");
    fs::remove(data / "levels/grand_tour.json");
    const Snapshot before = snapshot(data);
    r = install(local);
    ASSERT_EQ(r.status, 0) << r.out;
    r = start();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(snapshot(data), before);
    EXPECT_EQ(read_bytes(data / "levels/first_steps.json"), "{\"name\": \"mine now\"}");
}

TEST_F(HomeInstall, AnInstallThatWouldWriteInTheUsersFolderIsRefusedBeforeAnyFile) {
    fs::create_directories(data / "levels");
    write_bytes(data / "levels/mine.json", "{}");
    const Snapshot before = snapshot(home);
    struct Case {
        fs::path prefix;
        std::string xdg_data_home;
    };
    for (const Case& c : {Case{data, ""}, Case{data / "levels", ""}, Case{local, (local / "share/games").string()},
                          Case{home / "elsewhere", (home / "elsewhere/share/games/zandrilo/assets").string()}}) {
        const Outcome r = install(c.prefix, c.xdg_data_home);
        EXPECT_NE(r.status, 0) << c.prefix << " " << c.xdg_data_home << "\n" << r.out;
        EXPECT_NE(r.out.find("Refusing to install"), std::string::npos) << r.out;
        EXPECT_EQ(snapshot(home), before) << c.prefix << " " << c.xdg_data_home;
    }
}

TEST_F(HomeInstall, UninstallRemovesWhatWasInstalledAndNothingOfTheUsers) {
    Outcome r = install(local);
    ASSERT_EQ(r.status, 0) << r.out;
    r = start();
    ASSERT_EQ(r.status, 0) << r.out;
    write_bytes(local / "bin/own-script", "mine");
    // The manifest the install wrote is shared by every test that installs
    // from this build at once, so this one lists what the install left.
    std::string manifest;
    for (const auto& e : fs::recursive_directory_iterator(local))
        if (e.is_regular_file() && !e.path().string().starts_with(data.string()) && e.path().filename() != "own-script")
            manifest += e.path().string() + "\n";
    write_bytes(dir / "manifest.txt", manifest);
    const Snapshot users = snapshot(data);

    r = run_command("cmake -DMANIFEST=" + tool_run::quoted((dir / "manifest.txt").string()) + " -P " +
                    tool_run::quoted((tool_run::source_dir() / "cmake/uninstall.cmake").string()));
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(local))
        if (e.is_regular_file()) left.push_back(fs::relative(e.path(), local).string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"bin/own-script"};
    for (const std::string& name : SAMPLES) expected.push_back("share/zandrilo/levels/" + name);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(snapshot(data), users);
    EXPECT_FALSE(fs::exists(local / "share/games/zandrilo"));
    EXPECT_FALSE(fs::exists(local / "share/doc/zandrilo"));
    EXPECT_TRUE(fs::is_directory(local / "share/man/man6"));
}

struct CommandCase {
    const char* program;
    const char* args;
    int status;
    const char* says;  // a part of what it prints; "@" is replaced by the version
};

TEST_F(Installed, AnswersHelpVersionAndBadOptionsWithoutStarting) {
    const std::string version = project_version();
    const std::vector<CommandCase> cases = {
        {"zandrilo", "--help", 0, "usage: zandrilo [--base DIR] [--record FILE]"},
        {"zandrilo", "--version", 0, "zandrilo @\n"},
        {"zandrilo", "--frobnicate", 2, "zandrilo: unknown option '--frobnicate'\nTry 'zandrilo --help'."},
        {"zandrilo", "a.json b.json", 2, "only one level file, please: 'b.json'"},
        {"zandrilo", "--from 3 a.json", 2, "--from needs --playtest"},
        {"zandrilo", "--base", 2, "--base needs a value"},
        {"zandrilo", "--base /nonexistent/folder", 2, "--base /nonexistent/folder is not a folder"},
        {"zandrilo-tool", "--version", 0, "zandrilo-tool @\n"},
        {"zandrilo-tool", "--help", 0, "usage: zandrilo-tool COMMAND"},
    };
    for (const CommandCase& c : cases) {
        std::string says = c.says;
        if (auto at = says.find('@'); at != std::string::npos) says.replace(at, 1, version);
        const Outcome r = as_user(bin(c.program), c.args);
        EXPECT_EQ(r.status, c.status) << c.program << " " << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << c.program << " " << c.args << "\n" << r.out;
    }
    // None of them starts the program, so none makes the user's folder.
    EXPECT_FALSE(fs::exists(home / ".local"));
}

}  // namespace
