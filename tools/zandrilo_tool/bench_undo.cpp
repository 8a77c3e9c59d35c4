/*
 * Builds a fresh 100,000-object level for each of two edits, makes the edit while the lookup index
 * follows the object list, and adds it to the level's history as one step. Both edits then go
 * through the same routine, which undoes and redoes that step, checks the index against the list
 * at each stage, and times a full rebuild for comparison. List, index and history belong together
 * in one level: a change to the list that the index does not follow would show as a disagreement.
 */
#include "bench_undo.hpp"

#include <chrono>
#include <cstdio>

#include "editor/edit_history.hpp"
#include "editor/object_lookup.hpp"
#include "storage/level/level_document.hpp"

namespace {

// The two sizes are tied: their quotient, 10, is the stride at which the deletion picks its
// objects, so it yields exactly UNDO_BLOCK of them.
constexpr std::size_t UNDO_LEVEL = 100'000;
constexpr std::size_t UNDO_BLOCK = 10'000;
constexpr int ROWS = 8;

// Counts whole microseconds and drops the fraction, so 1.9 us is reported as 1.
template <class F>
long long micros(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

struct Level {
    LevelData doc;
    ObjectLookup lookup;
    EditHistory history;

    Level() {
        ObjectList& list = doc.editable_objects();
        // Room for the pasted block is reserved as well, so that growing the list does not weigh
        // on the timed appends.
        list.reserve(UNDO_LEVEL + UNDO_BLOCK);
        // Fills column after column with eight objects in rows 2 to 9, so no two share a cell:
        // object 17 goes to column 2, row 3.
        for (std::size_t i = 0; i < UNDO_LEVEL; ++i)
            list.push_back("block", static_cast<int>(i / ROWS), static_cast<int>(2 + i % ROWS));
        lookup.build(list);
    }
    ObjectList& list() { return doc.editable_objects(); }
};

// Times the step's undo and redo with the index following, and prints them.
void undo_and_redo(const char* what, long long edit_us, Level& level) {
    // Read while the history holds just the one edit, so this is the size of that step.
    const std::size_t step_bytes = level.history.bytes();
    bool agrees = level.lookup.consistent(level.list());
    // The returned step tells the index what changed. When follow reports that it cannot keep up,
    // the index is rebuilt from the list, and that rebuild is part of the measured time.
    const long long undo_us = micros([&] {
        const EditStep* step = level.history.undo(level.doc);
        if (!level.lookup.follow(*step, false)) level.lookup.build(level.list());
    });
    // Checked between the timings. Once a check fails the answer stays "no", even if a later
    // rebuild puts the index right.
    agrees = agrees && level.lookup.consistent(level.list());
    const long long redo_us = micros([&] {
        const EditStep* step = level.history.redo(level.doc);
        if (!level.lookup.follow(*step, true)) level.lookup.build(level.list());
    });
    agrees = agrees && level.lookup.consistent(level.list());
    ObjectLookup fresh;
    // Uses an index of its own, so the level's index is left as the redo made it.
    const long long index_us = micros([&] { fresh.build(level.list()); });
    std::printf("%s %zu objects on a %zu-object level: edit_us=%lld undo_us=%lld redo_us=%lld reindex_us=%lld "
                "index_agrees=%s step_kb=%zu; %zu such steps kept within the history's %zu MB\n",
                what, UNDO_BLOCK, UNDO_LEVEL, edit_us, undo_us, redo_us, index_us, agrees ? "yes" : "no",
                step_bytes / 1024, EditHistory::MAX_BYTES / step_bytes, EditHistory::MAX_BYTES >> 20);
}

}  // namespace

void print_undo_figures() {
    {
        // A block pasted past the level's end, one append at a time.
        Level level;
        EditStep step;
        const long long edit_us = micros([&] {
            for (std::size_t i = 0; i < UNDO_BLOCK; ++i) {
                // The level ends at column 12499 and the block starts at 12510, so no pasted
                // object lands on an occupied cell.
                const Cell c{static_cast<int>(UNDO_LEVEL / ROWS + 10 + i / ROWS), static_cast<int>(2 + i % ROWS)};
                // append extends the list and returns the new object's key; the step then records
                // the list's last position with that key, so the two calls must stay paired for
                // each object.
                const ObjectLookup::Key k = level.lookup.append(level.list(), "spike", c);
                step.note_added(level.list(), level.list().size() - 1, k);
            }
            level.history.add(std::move(step));
        });
        undo_and_redo("paste of", edit_us, level);
    }
    {
        // Every tenth object along the level deleted as one selection.
        Level level;
        std::vector<Cell> cells;
        // Takes objects 0, 10, 20 and so on; object 10 stands in column 1, row 4. The cells are
        // gathered before the clock starts, as a selection would exist before the deletion.
        for (std::size_t i = 0; i < UNDO_LEVEL; i += UNDO_LEVEL / UNDO_BLOCK)
            cells.push_back({static_cast<int>(i / ROWS), static_cast<int>(2 + i % ROWS)});
        const long long edit_us = micros([&] {
            EditStep step;
            EditStep::ObjectOp op;
            op.kind = EditStep::ObjectOp::Kind::Remove;
            // The order matters: the places are found and the objects there copied while they are
            // still in the list, because undo needs them back. Only then does remove_places take
            // them out and hand over their keys.
            op.at = level.lookup.removal_places(level.list(), cells);
            op.before = level.list().pick(op.at);
            op.keys = level.lookup.remove_places(level.list(), op.at, cells);
            step.ops.push_back(std::move(op));
            level.history.add(std::move(step));
        });
        undo_and_redo("deletion of", edit_us, level);
    }
}
