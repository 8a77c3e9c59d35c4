#include "editor/edit_history.hpp"

namespace {

using Json = nlohmann::ordered_json;

// An entry's bytes in memory, roughly: the step holds it as a JSON value.
constexpr std::size_t OP_BYTES = 200;

void set_member_value(LevelData& doc, const std::string& key, const Json& value) {
    if (value.is_null())
        doc.erase_member(key);
    else
        doc.set_member(key, value);
}

void apply(LevelData& doc, const EditStep& step, bool forward) {
    if (step.doc_before) {
        doc.take_content(LevelData(forward ? *step.doc_after : *step.doc_before));
        return;
    }
    using Kind = EditStep::ObjectOp::Kind;
    if (!step.ops.empty()) {
        ObjectList& list = doc.editable_objects();
        if (forward) {
            for (const auto& op : step.ops) {
                if (op.kind != Kind::Add) list.erase(op.index);
                if (op.kind != Kind::Remove) list.insert(op.index, op.after);
            }
        } else {
            for (auto it = step.ops.rbegin(); it != step.ops.rend(); ++it) {
                if (it->kind != Kind::Remove) list.erase(it->index);
                if (it->kind != Kind::Add) list.insert(it->index, it->before);
            }
        }
    }
    for (const auto& m : step.members) set_member_value(doc, m.key, forward ? m.after : m.before);
}

}  // namespace

std::size_t EditStep::bytes() const {
    std::size_t n = sizeof(EditStep) + ops.size() * OP_BYTES + members.size() * OP_BYTES;
    for (const auto& m : members) n += m.before.dump().size() + m.after.dump().size();
    for (const auto& d : {doc_before, doc_after})
        if (d && d->objects()) n += d->objects()->memory_bytes();
    return n;
}

Json member_value(const LevelData& doc, const std::string& key) {
    if (key == "objects") return Json();
    const Json* value = doc.member(key);
    return value ? *value : Json();
}

void EditHistory::add(EditStep step) {
    if (step.empty()) return;
    undone_.clear();
    bytes_ += step.bytes();
    done_.push_back(std::move(step));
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

bool EditHistory::undo(LevelData& doc) {
    if (done_.empty()) return false;
    apply(doc, done_.back(), false);
    bytes_ -= done_.back().bytes();
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool EditHistory::redo(LevelData& doc) {
    if (undone_.empty()) return false;
    apply(doc, undone_.back(), true);
    bytes_ += undone_.back().bytes();
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}
