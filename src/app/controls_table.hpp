#pragma once

#include <span>
#include <string>
#include <string_view>

// Every control of the screens that list theirs, in one table: the F1 help
// shows it over the screen, and the README's and the manual page's controls
// tables are checked against it (tests/app/controls_docs_test.cpp), so the
// three never tell different things.
//
// Text is written as the README writes it: **bold** for a key or a label
// on the screen, `code` for a command.

struct ControlRow {
    std::string_view control;
    // What it does, short enough for one line of the help.
    std::string_view does;
    // Said in the README and the manual page after `does`, not in the help.
    std::string_view more = {};
};

struct ScreenControls {
    std::string_view scene;  // the screen's Scene::name()
    std::string_view title;  // the heading: "The editor"
    std::span<const ControlRow> rows;
};

std::span<const ScreenControls> controls_table();
// nullptr for a screen that lists no controls.
const ScreenControls* controls_of(std::string_view scene);

// The text of a cell with its markers taken out, as the help shows it.
std::string plain_control_text(std::string_view marked);
// A row as a README table line, "| control | does more |".
std::string readme_row(const ControlRow& row);
// A heading as the manual page writes it.
std::string man_heading(std::string_view title);
// A row as the manual page's tbl source: a text block for each cell.
std::string man_row(const ControlRow& row);
