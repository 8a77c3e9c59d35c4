#include "bench_undo.hpp"

#include <chrono>
#include <cstdio>

#include "editor/edit_history.hpp"
#include "editor/object_lookup.hpp"
#include "storage/level/level_document.hpp"

namespace {

constexpr std::size_t UNDO_LEVEL = 100'000;
constexpr std::size_t UNDO_BLOCK = 10'000;

template <class F>
long long micros(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void print_undo_figures() {
    LevelData level;
    ObjectList& list = level.editable_objects();
    list.reserve(UNDO_LEVEL + UNDO_BLOCK);
    for (std::size_t i = 0; i < UNDO_LEVEL; ++i)
        list.push_back("block", static_cast<int>(i / 8), static_cast<int>(2 + i % 8));
    // The block pasted past the level's end, as the editor records it.
    EditStep step;
    for (std::size_t i = 0; i < UNDO_BLOCK; ++i) {
        list.push_back("spike", static_cast<int>(UNDO_LEVEL / 8 + 10 + i / 8), static_cast<int>(2 + i % 8));
        step.ops.push_back({EditStep::ObjectOp::Kind::Add, list.size() - 1, {}, list.entry(list.size() - 1)});
    }
    const std::size_t step_bytes = step.bytes();
    EditHistory history;
    history.add(std::move(step));
    ObjectLookup lookup;
    const long long undo_us = micros([&] { history.undo(level); });
    const long long redo_us = micros([&] { history.redo(level); });
    const long long index_us = micros([&] { lookup.build(level.editable_objects()); });
    std::printf("undo of %zu objects on a %zu-object level: undo_us=%lld redo_us=%lld reindex_us=%lld "
                "step_kb=%zu; %zu such steps kept within the history's %zu MB\n",
                UNDO_BLOCK, UNDO_LEVEL, undo_us, redo_us, index_us, step_bytes / 1024,
                EditHistory::MAX_BYTES / step_bytes, EditHistory::MAX_BYTES >> 20);
}
