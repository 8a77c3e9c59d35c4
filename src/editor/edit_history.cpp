/*
 * Records edits to a level document as steps and replays them backward or forward. Callers fill an
 * EditStep through the note functions, and EditHistory::add finishes it, counts its bytes and
 * drops the oldest steps over the bounds. Undo and redo both run apply and move the step between
 * two stacks, the newest at the back of each. Object places are plain indexes, so the document
 * must be just as the history last left it when a step is applied.
 */
#include "editor/edit_history.hpp"

#include <algorithm>
#include <numeric>

namespace {

using Json = nlohmann::ordered_json;

// A member's bytes in memory, roughly, besides its text.
constexpr std::size_t MEMBER_BYTES = 200;

void set_member_value(LevelData& doc, const std::string& key, const Json& value) {
    if (value.is_null())
        doc.erase_member(key);
    else
        doc.set_member(key, value);
}

void apply(LevelData& doc, const EditStep& step, bool forward) {
    // A whole-document step stands alone: its batches and members are not looked at. The document
    // takes a copy, so the step keeps its own for the next undo or redo.
    if (step.doc_before) {
        doc.take_content(LevelData(forward ? *step.doc_after : *step.doc_before));
        return;
    }
    using Kind = EditStep::ObjectOp::Kind;
    if (!step.ops.empty()) {
        ObjectList& list = doc.editable_objects();
        if (forward) {
            for (const auto& op : step.ops) {
                switch (op.kind) {
                case Kind::Add: list.insert_at(op.at, op.after); break;
                case Kind::Remove: list.erase_at(op.at); break;
                case Kind::Change: list.replace_at(op.at, op.after); break;
                }
            }
        } else {
            // Each batch's places hold for the list as the batches before it left it, so undoing
            // runs from the last batch to the first.
            for (auto it = step.ops.rbegin(); it != step.ops.rend(); ++it) {
                switch (it->kind) {
                case Kind::Add: list.erase_at(it->at); break;
                case Kind::Remove: list.insert_at(it->at, it->before); break;
                case Kind::Change: list.replace_at(it->at, it->before); break;
                }
            }
        }
    }
    for (const auto& m : step.members) set_member_value(doc, m.key, forward ? m.after : m.before);
}

// A change batch with each place once: its first value before, its last after.
void keep_each_place_once(EditStep::ObjectOp& op) {
    std::vector<std::size_t> order(op.at.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort is stable so that equal places stay in the order the changes were made. With places
    // 4, 2, 4 the order is 1, 0, 2: place 2 comes from entry 1, and place 4 takes its before from
    // entry 0 and its after from entry 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return op.at[a] < op.at[b]; });
    if (std::adjacent_find(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return op.at[a] == op.at[b];
        }) == order.end())
        return;
    EditStep::ObjectOp once;
    once.kind = op.kind;
    for (std::size_t a = 0; a < order.size();) {
        std::size_t b = a;
        while (b + 1 < order.size() && op.at[order[b + 1]] == op.at[order[a]]) ++b;
        once.at.push_back(op.at[order[a]]);
        once.before.push_from(op.before, order[a]);
        once.after.push_from(op.after, order[b]);
        a = b + 1;
    }
    op = std::move(once);
}

}  // namespace

std::size_t EditStep::bytes() const {
    std::size_t n = sizeof(EditStep);
    for (const auto& op : ops) {
        n += sizeof(ObjectOp) + op.at.capacity() * sizeof(std::size_t) + op.keys.capacity() * sizeof(std::size_t) +
             op.before.memory_bytes() + op.after.memory_bytes();
    }
    for (const auto& m : members) n += MEMBER_BYTES + m.before.dump().size() + m.after.dump().size();
    for (const auto& d : {doc_before, doc_after})
        if (d && d->objects()) n += d->objects()->memory_bytes();
    return n;
}

void EditStep::note_added(const ObjectList& list, std::size_t index, std::size_t key) {
    // Appends after appends keep the places of those before them.
    if (ops.empty() || ops.back().kind != ObjectOp::Kind::Add || ops.back().at.back() >= index) {
        ops.emplace_back();
        ops.back().kind = ObjectOp::Kind::Add;
    }
    ObjectOp& op = ops.back();
    op.at.push_back(index);
    op.after.push_from(list, index);
    op.keys.push_back(key);
}

// Call it after the change is made, since the new value is copied from list.
void EditStep::note_changed(const ObjectList& list, std::size_t index, ObjectList before) {
    if (ops.empty() || ops.back().kind != ObjectOp::Kind::Change) {
        ops.emplace_back();
        ops.back().kind = ObjectOp::Kind::Change;
    }
    ObjectOp& op = ops.back();
    op.at.push_back(index);
    op.before.push_from(before, 0);
    op.after.push_from(list, index);
}

void EditStep::finish() {
    for (ObjectOp& op : ops) {
        // Merging comes before the shrinking, which then trims the rebuilt batch.
        if (op.kind == ObjectOp::Kind::Change) keep_each_place_once(op);
        op.at.shrink_to_fit();
        op.keys.shrink_to_fit();
        op.before.shrink_to_fit();
        op.after.shrink_to_fit();
    }
}

Json member_value(const LevelData& doc, const std::string& key) {
    // The object list is recorded in batches, never as a member.
    if (key == "objects") return Json();
    const Json* value = doc.member(key);
    return value ? *value : Json();
}

void EditHistory::add(EditStep step) {
    if (step.empty()) return;
    // Finishing first matters, as bytes() counts capacity and the same figure is subtracted later.
    step.finish();
    undone_.clear();
    bytes_ += step.bytes();
    done_.push_back(std::move(step));
    // The newest step stays even when it alone exceeds MAX_BYTES.
    while (done_.size() > MAX_STEPS || (bytes_ > MAX_BYTES && done_.size() > 1)) {
        bytes_ -= done_.front().bytes();
        done_.pop_front();
    }
}

void EditHistory::clear() {
    done_.clear();
    undone_.clear();
    bytes_ = 0;
}

const EditStep* EditHistory::undo(LevelData& doc) {
    if (done_.empty()) return nullptr;
    apply(doc, done_.back(), false);
    // Subtracted before the move empties the step; bytes_ covers only the steps in done_.
    bytes_ -= done_.back().bytes();
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return &undone_.back();
}

const EditStep* EditHistory::redo(LevelData& doc) {
    if (undone_.empty()) return nullptr;
    apply(doc, undone_.back(), true);
    // No trimming is needed here: redo only brings back steps that were within the bounds at the
    // last add.
    bytes_ += undone_.back().bytes();
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return &done_.back();
}
