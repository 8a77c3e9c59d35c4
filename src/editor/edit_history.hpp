#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/level/level_document.hpp"

// What one undoable step changed in a level document, told so that it can be
// undone and done again: batches of the object list's entries added, removed
// or changed at their places, in the order they were made, a member (the
// name, the settings) from one value to another, or the whole document (an
// earlier version put back). Every change to the level the editor makes goes
// through here, so that a single object holding the document can take it
// over whole.
struct EditStep {
    // Entries are held as an object list holds them, a few bytes each, so
    // that many steps of large pastes fit in the history's bound.
    struct ObjectOp {
        enum class Kind { Add, Remove, Change };
        Kind kind = Kind::Add;
        // The entries' places: for Remove in the list before, for Add in the
        // list after, both increasing; for Change distinct ones.
        std::vector<std::size_t> at;
        ObjectList before;  // Remove, Change: the entries in the order of at
        ObjectList after;   // Add, Change
        // What the editor's index called the added or removed entries, so
        // that an undo or redo putting them back gives them the same names.
        std::vector<std::size_t> keys;
    };
    // A top-level member's value before and after; null for a missing one.
    struct MemberChange {
        std::string key;
        nlohmann::ordered_json before;
        nlohmann::ordered_json after;
    };

    std::vector<ObjectOp> ops;
    std::vector<MemberChange> members;
    std::shared_ptr<const LevelData> doc_before;
    std::shared_ptr<const LevelData> doc_after;

    bool empty() const { return ops.empty() && members.empty() && !doc_before; }
    // Roughly the memory the step holds, for the history's bound.
    std::size_t bytes() const;

    // Records that entry index of list was appended, named key: one batch
    // with the appends just before it.
    void note_added(const ObjectList& list, std::size_t index, std::size_t key);
    // Records that entry index changed from before (a one-entry list) to
    // what list holds there now: one batch with the changes just before it.
    void note_changed(const ObjectList& list, std::size_t index, ObjectList before);
    // Done once the step is whole: a change made several times to one entry
    // (a selection dragged over many cells) is kept once, from its first
    // value to its last, and the batches let go of their spare room.
    void finish();
};

// The steps to undo and redo, in memory while the program runs: at most
// MAX_STEPS, and at most MAX_BYTES of them, the oldest let go first. A new
// step drops the steps undone before it.
class EditHistory {
public:
    static constexpr std::size_t MAX_STEPS = 1000;
    static constexpr std::size_t MAX_BYTES = std::size_t{48} << 20;

    void add(EditStep step);
    void clear();
    bool can_undo() const { return !done_.empty(); }
    bool can_redo() const { return !undone_.empty(); }
    // Undoes the newest step on doc: the step undone, or nullptr when there
    // is none.
    const EditStep* undo(LevelData& doc);
    const EditStep* redo(LevelData& doc);
    std::size_t steps() const { return done_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    std::deque<EditStep> done_;
    std::vector<EditStep> undone_;
    std::size_t bytes_ = 0;
};

// A member's value as a step records it: null when the document has none.
nlohmann::ordered_json member_value(const LevelData& doc, const std::string& key);
