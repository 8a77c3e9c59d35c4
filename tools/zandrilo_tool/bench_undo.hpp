#pragma once

// The editor's undo and redo of UNDO_BLOCK objects on a level of UNDO_LEVEL
// objects, as the editor makes them (the object list and the editor's index
// of it following each step): a pasted block, and a selection deleted from
// all along the level. Prints a line for each with the time of the edit, its
// undo and redo, of indexing the whole level again (what an undo once cost),
// whether the index agrees with the list after each, and the memory a step
// holds in the edit history.
void print_undo_figures();
