// The README's and the manual page's controls tables say what the controls
// table in the code says, row for row, so that the F1 help and the two
// documents never tell different things.
#include <string>

#include <gtest/gtest.h>

#include "app/controls_table.hpp"
#include "support/file_helpers.hpp"
#include "support/tool_run.hpp"

namespace {

// The blank line at the end is part of the searched text: a README table with an extra row below
// the last one no longer matches. Each readme_row gets its line break here.
std::string readme_table(const ScreenControls& screen) {
    std::string text = "### " + std::string(screen.title) + "\n\n| Control | What it does |\n|---|---|\n";
    for (const ControlRow& row : screen.rows) text += readme_row(row) + "\n";
    return text + "\n";
}

// Closing with .TE has the same effect, as an extra row before it breaks the match. Unlike
// readme_row, man_row is given no line break here, so it must bring its own.
std::string man_table(const ScreenControls& screen) {
    std::string text = ".SS " + man_heading(screen.title) +
                       "\n.TS\ntab(|) nokeep;\nlb lx\nlw(24n) lx.\nControl|What it does\n_\n";
    for (const ControlRow& row : screen.rows) text += man_row(row);
    return text + ".TE\n";
}

TEST(ControlsDocs, TheReadmeHasEveryScreensTableAsTheCodeHasIt) {
    const std::string readme = read_bytes(tool_run::source_dir() / "README.md");
    // Each screen is searched for separately, so the order of the sections and the prose between
    // them are free.
    for (const ScreenControls& screen : controls_table())
        EXPECT_NE(readme.find(readme_table(screen)), std::string::npos) << "README.md should hold\n" << readme_table(screen);
}

TEST(ControlsDocs, TheManualPageHasEveryScreensTableAsTheCodeHasIt) {
    const std::string man = read_bytes(tool_run::source_dir() / "dist" / "man" / "zandrilo.6.in");
    for (const ScreenControls& screen : controls_table())
        EXPECT_NE(man.find(man_table(screen)), std::string::npos) << "zandrilo.6.in should hold\n" << man_table(screen);
}

TEST(ControlsDocs, EveryScreenListsF1AndEveryRowHasText) {
    for (const ScreenControls& screen : controls_table()) {
        bool f1 = false;
        for (const ControlRow& row : screen.rows) {
            EXPECT_FALSE(plain_control_text(row.control).empty());
            EXPECT_FALSE(plain_control_text(row.does).empty());
            // The marked-up form is compared whole, so a row naming F1 together with another key
            // does not count.
            f1 = f1 || row.control == "**F1**";
        }
        EXPECT_TRUE(f1) << screen.title;
    }
}

}  // namespace
