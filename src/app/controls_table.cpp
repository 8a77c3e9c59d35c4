/*
 * Holds the controls' texts as constant tables and turns them into three forms: plain text, README
 * rows and manual page source. Each screen's rows form one array, and SCREENS ties the arrays to
 * scene names, which controls_of searches. The plain and manual forms both go through
 * with_markers, which swaps paired markers for other text, while the README form keeps the markers
 * as they are. The tables are never changed at run time, so the spans and pointers handed out stay
 * valid for the whole run.
 */
#include "app/controls_table.hpp"

#include <array>

namespace {

// The second and third strings of a row are joined with nothing between them, so the third brings
// its own leading space or punctuation. The comma before it matters: without it the compiler would
// merge the two literals, and the long part would show up in the help as well.
constexpr ControlRow LEVEL_LIST[] = {
    {"Left button on a level", "opens its options: its name, **Edit** and **Delete**"},
    {"The button at the top right", "makes a new level and opens it in the editor"},
    {"Wheel", "scrolls the list"},
    {"**Ctrl+H**", "lists the deleted levels; the one chosen comes back under its name, or a free one",
     " when another level has its name now"},
    {"**F1**", "shows or hides the list of this screen's controls"},
    {"**Escape**", "goes back to the editor menu"},
};

// The second string has to read as a complete statement by itself, because the help stops there;
// the third only adds detail after a semicolon.
constexpr ControlRow LEVEL_OPTIONS[] = {
    {"Left button on the name", "renames the level: type, **Backspace** deletes, **Return** or **Escape** ends and saves",
     "; a click elsewhere in the panel ends without saving the name"},
    {"**Edit**", "saves the name and opens the level in the editor"},
    {"**Delete**, then **Delete** again", "deletes the level; **Ctrl+H** on the level list restores it"},
    {"A click outside the panel", "goes back to the level list; a name not yet saved is dropped"},
    {"**F1**", "shows or hides the list of this screen's controls, once the name is not being typed"},
    {"**Escape**", "goes back to the level list"},
};

// Where a long text runs over two source lines, no comma stands between the pieces, so they are
// one string and the space at the end of the first piece is needed. This is the longest table,
// with 26 rows, and a longer second string here can wrap in the help and squeeze the spacing of
// the whole panel.
constexpr ControlRow EDITOR[] = {
    {"Left button on the grid (Build tab)",
     "places the chosen object in each empty cell the pointer is over, also while the button is held and moved",
     "; an occupied cell keeps its object"},
    {"Right button on the grid (Build tab)", "erases the object under the pointer, also while held and moved",
     "; letting go turns the eraser off"},
    {"**E**", "turns the eraser on or off: the left button then erases",
     " (ERASER shows at the palette's right)"},
    {"Left button on the palette", "chooses the object to place, and turns the eraser off"},
    {"Wheel over the palette (Build tab)", "scrolls the palette"},
    {"Wheel elsewhere", "scrolls the course a cell a notch; a turn away from you goes onward"},
    {"**Ctrl**+wheel", "zooms: a turn toward you shows cells at 30, then 15 pixels, away from you back to 60",
     "; the column under the pointer stays where it is, and every control works at every size"},
    {"**Ctrl+minus**, **Ctrl+plus**, **Ctrl+0**", "zoom out, zoom in, back to full size",
     ", keeping the column under the pointer"},
    {"**Home**, **End**", "jump to the level's start, and to its last object"},
    {"Middle button, dragged", "pans the course"},
    {"Scroll bar under the grid, dragged", "scrolls over the first 200 columns"},
    {"**BUILD** and **EDIT** on the left", "switch tabs"},
    {"Move, Rotate, Delete (Edit tab)",
     "choose what the left button does to an object: Move drags it, Rotate turns it, Delete removes it",
     ". Move selects the object and drags it cell by cell onto free cells, Rotate turns it a quarter turn; "
     "a click on an empty cell selects nothing"},
    {"Left button dragged from an empty cell (Edit tab, Move)", "draws a rectangle and selects the objects inside it", "; a selected object dragged moves the whole selection onto free cells only, and a click elsewhere or **Escape** lets the selection go (that **Escape** does nothing else)"},
    {"**Delete**, **Backspace**", "remove the selected objects"},
    {"**Ctrl+C**, **Ctrl+X**", "copy or cut the selected objects to the system clipboard", ", as a level file's list of objects, so they go to another level, another running copy of the program or a text editor"},
    {"**Ctrl+V**", "pastes the clipboard's objects with the copied rectangle's top-left cell at the cell under the pointer", "; cells already taken and cells outside the grid are skipped, and text holding no list of objects pastes nothing"},
    {"Left button on the level's name (top left)",
     "renames the level: type, **Backspace** deletes, **Return** or **Escape** ends and saves",
     "; a click elsewhere ends and keeps the name for the next save. While the name is typed, every key is "
     "text: the other keys act once it is ended"},
    {"**Ctrl+Z**", "undoes the last change: a stroke (a press, the drag while held, the release) is one",
     "; placing, erasing, moving, rotating, deleting, renaming, the level settings' Save, a paste, a cut, a selection deleted and a version put back "
     "are each undone, also across saves, the file changing at the next save"},
    {"**Ctrl+Y**, **Ctrl+Shift+Z**", "redo what was undone; a new change drops what is left to redo"},
    {"**Ctrl+S**", "saves"},
    {"**Space**, or the play button at the top right", "saves and starts the play-test",
     "; when nothing changed in the editor but the file was edited outside (by hand, by `zandrilo-tool history "
     "--restore`), it takes the file as it is and plays that, writing nothing"},
    {"The gear beside the play button", "opens the level settings"},
    {"**Ctrl+H**", "lists the level's earlier versions, newest first; the one chosen becomes the level",
     ", and the next save writes it (what the file held is kept as a version, as every save keeps it)"},
    {"**F1**", "shows or hides the list of this screen's controls; **Escape** hides it too"},
    {"**Escape**", "saves and goes back to the level list",
     "; when the save fails the editor stays and says so, and a second **Escape** within two seconds leaves "
     "without saving. A file edited outside while nothing changed in the editor is left as it is; when both "
     "changed, the save wins, the outside edit is kept in the history, and the editor stays to name its "
     "version until the next **Escape**"},
};

// Two labels in one cell carry a marker pair each, so both turn bold and the word between them
// stays plain.
constexpr ControlRow LEVEL_SETTINGS[] = {
    {"**Colors** and **Music**", "switch tabs"},
    {"Left button on Background Color or Ground Color",
     "chooses the colour to change; its R, G and B sliders follow the pointer while the button is held"},
    {"**Tab**", "the next of R, G and B"},
    {"**Left**, **Right**", "the chosen component down or up by 5"},
    {"Left button on a track, **Up**, **Down**", "choose the level's music; the wheel scrolls the list"},
    {"**Return**, or **Save**", "write the settings into the level and go back to the editor"},
    {"**F1**", "shows or hides the list of this screen's controls; **Escape** hides it too"},
    {"**Escape**, or a click outside the panel", "go back to the editor without saving"},
};

// Here the third string starts with a full stop, which ends the second one's sentence before the
// jump control is told form by form.
constexpr ControlRow PLAYTEST[] = {
    {"**Space**, **Up** or the left button", "the one jump control",
     ". Cube: jumps, and again on each landing while held. Ship: rises while held, sinks when let go. Ball: a "
     "press on the ground flips gravity. Wave: climbs while held, dives when let go (the other way round under "
     "flipped gravity). A press while touching a jump orb uses it"},
    {"**F1**", "pauses the play-test and shows this screen's controls; **F1** or **Escape** hides them and plays on"},
    {"**Escape**", "goes back to the editor at once; nothing is saved"},
};

// The first string is the lookup key and must equal the scene's name exactly; a screen whose name
// is not here gets no help. The rows are spans over the arrays above, which have static storage,
// so nothing is copied.
constexpr ScreenControls SCREENS[] = {
    {"level-list", "The level list", LEVEL_LIST},
    {"level-options", "A level's options", LEVEL_OPTIONS},
    {"editor", "The editor", EDITOR},
    {"level-settings", "The level settings", LEVEL_SETTINGS},
    {"playtest", "The play-test", PLAYTEST},
};

// Replaces each pair of markers around a span: open before it, close after.
std::string with_markers(std::string_view text, std::string_view marker, std::string_view open,
                         std::string_view close) {
    std::string out;
    // Flips at each marker, so the first one opens, the second closes and the third opens again. A
    // marker without a partner leaves its span open to the end of the text, and the state does not
    // carry over to another call.
    bool inside = false;
    for (std::size_t i = 0; i < text.size();) {
        // Near the end substr returns fewer characters and simply does not match. The marker must
        // not be empty: it would match everywhere and i would never advance.
        if (text.substr(i, marker.size()) == marker) {
            out += inside ? close : open;
            inside = !inside;
            i += marker.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string man_text(std::string_view marked) {
    // The text is escaped before the markers are replaced. The other way round, the backslash of
    // each inserted \fB would itself be escaped and the font change would be printed as text. A
    // hyphen becomes \- so that an option such as --restore keeps real minus signs.
    std::string escaped;
    for (char c : marked) {
        if (c == '-')
            escaped += "\\-";
        else if (c == '\\')
            escaped += "\\e";
        else
            escaped += c;
    }
    // Both kinds of marker become bold, and both close with \fR, so a command span inside a bold
    // span would end the bold early.
    return with_markers(with_markers(escaped, "**", "\\fB", "\\fR"), "`", "\\fB", "\\fR");
}

}  // namespace

std::span<const ScreenControls> controls_table() { return SCREENS; }

// The pointer leads into SCREENS, so a caller may keep it, as HelpOverlay does. The comparison is
// exact, and the table is short enough to search from the start.
const ScreenControls* controls_of(std::string_view scene) {
    for (const ScreenControls& s : SCREENS)
        if (s.scene == scene) return &s;
    return nullptr;
}

std::string plain_control_text(std::string_view marked) {
    // With empty replacements the pairing no longer matters: each marker is dropped, even one
    // without a partner.
    return with_markers(with_markers(marked, "**", "", ""), "`", "", "");
}

std::string readme_row(const ControlRow& row) {
    // Nothing is escaped here, so a vertical bar inside a cell would start another column.
    return "| " + std::string(row.control) + " | " + std::string(row.does) + std::string(row.more) + " |";
}

std::string man_heading(std::string_view title) { return man_text(title); }

// The cells are parted by a vertical bar, so the table that receives the row must name that as its
// tab character. T{ has to end its line and T} to begin one, hence the line breaks around each
// text. A cell must not begin with a full stop or an apostrophe, which would make its line a
// formatter request; a third string may, since it is joined to the second on the same line.
std::string man_row(const ControlRow& row) {
    return "T{\n" + man_text(row.control) + "\nT}|T{\n" + man_text(std::string(row.does) + std::string(row.more)) +
           "\nT}\n";
}
