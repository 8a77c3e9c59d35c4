/*
 * Keeps a sorted key list per occupied column, with size_ counting the keys over all of them.
 * fill() replaces everything at once, while insert() and erase() change one key and keep the order
 * that the binary searches here rely on.
 */
#include "content/column_index.hpp"

#include <algorithm>

void ColumnIndex::fill(std::vector<std::pair<int, Key>>& placed) {
    columns_.clear();
    size_ = placed.size();
    // By column, then key: each column is made at once rather than grown
    // element by element.
    std::sort(placed.begin(), placed.end());
    // From a, b runs to the end of the equal columns: (0,2), (0,5), (3,1) puts 2 and 5 in column
    // 0, then 1 in column 3.
    for (std::size_t a = 0; a < placed.size();) {
        std::vector<Key>& keys = columns_[placed[a].first];
        std::size_t b = a;
        for (; b < placed.size() && placed[b].first == placed[a].first; ++b) keys.push_back(placed[b].second);
        a = b;
    }
}

void ColumnIndex::insert(int column, Key key) {
    std::vector<Key>& keys = columns_[column];
    // A key already present is entered and counted again.
    keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
    ++size_;
}

void ColumnIndex::erase(int column, Key key) {
    auto it = columns_.find(column);
    if (it == columns_.end()) return;
    std::vector<Key>& keys = it->second;
    auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at == keys.end() || *at != key) return;
    keys.erase(at);
    --size_;
    // An emptied column leaves the map, so only occupied columns stay in it.
    if (keys.empty()) columns_.erase(it);
}

void ColumnIndex::in_columns(int first, int last, std::vector<Key>& out) const {
    out.clear();
    // A long long counter can step past last even when last is the largest int.
    for (long long column = first; column <= last; ++column) {
        auto it = columns_.find(static_cast<int>(column));
        if (it != columns_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
    // Each column's keys are in order; several columns are merged.
    std::sort(out.begin(), out.end());
}

bool ColumnIndex::contains(int column, Key key) const {
    auto it = columns_.find(column);
    return it != columns_.end() && std::binary_search(it->second.begin(), it->second.end(), key);
}

bool ColumnIndex::in_order() const {
    for (const auto& [column, keys] : columns_)
        if (!std::is_sorted(keys.begin(), keys.end())) return false;
    return true;
}
