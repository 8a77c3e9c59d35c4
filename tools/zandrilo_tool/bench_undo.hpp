#pragma once

// The editor's undo and redo of a pasted block of UNDO_BLOCK objects on a
// level of UNDO_LEVEL objects: the time of each, of indexing the level again
// after it, and the memory the edit history holds, printed as one line.
void print_undo_figures();
