/*
 * Checks rules that tie the object kinds to the palette: hit boxes lie within cell and picture,
 * launchers push upwards, and each game mode has one portal. These tests walk PALETTE itself, so a
 * new row is covered at once. The last test runs random edits on a ColumnIndex beside a plain list
 * and compares every query with a full scan.
 */
#include <algorithm>
#include <cstddef>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/catalogue.hpp"
#include "content/column_index.hpp"
#include "content/object_kinds.hpp"

namespace {

// Where an object's picture lies in its cell as the screens place it.
Rect picture_rect(const PaletteItem& item) { return Rect{0, picture_top(item), item.w, item.h}; }

TEST(ObjectKinds, EveryHitBoxLiesInItsCellsColumnAndInsideItsPicture) {
    for (const PaletteItem& item : PALETTE) {
        SCOPED_TRACE(item.id);
        const Rect hit = kind_info(item.kind).hit;
        EXPECT_GT(hit.w, 0);
        EXPECT_GT(hit.h, 0);
        // No wider than a cell, so the column indexes find every shape.
        EXPECT_GE(hit.left(), 0);
        EXPECT_LE(hit.right(), CELL);
        // What hits is part of what the player sees.
        const Rect picture = picture_rect(item);
        // Clipping to the picture leaves the box unchanged only when the box lies wholly inside
        // it.
        EXPECT_EQ(hit.clip(picture), hit);
    }
}

TEST(ObjectKinds, PadsAndPortalsHitWhereTheirPicturesLie) {
    for (const PaletteItem& item : PALETTE) {
        const ObjectRole role = kind_info(item.kind).role;
        if (role == ObjectRole::Pad || role == ObjectRole::Portal) {
            EXPECT_EQ(kind_info(item.kind).hit, picture_rect(item)) << item.id;
        }
    }
}

TEST(ObjectKinds, LaunchersPushUpAndEachModeHasOnePortal) {
    // A multiset keeps duplicates, so a second portal for the same mode fails the comparison,
    // which a set would hide.
    std::multiset<GameMode> modes;
    for (const PaletteItem& item : PALETTE) {
        const KindInfo& kind = kind_info(item.kind);
        if (kind.role == ObjectRole::Portal) modes.insert(kind.mode);
        // Orbs that only flip gravity are exempt from the launch speed rule.
        const bool launches =
            kind.role == ObjectRole::Pad || (kind.role == ObjectRole::Orb && kind.orb != OrbAction::FlipGravity);
        if (launches) {
            // Screen y grows downwards, so an upward push is a negative speed.
            EXPECT_LT(kind.launch_vy, 0.0) << item.id;
        }
    }
    EXPECT_EQ(modes, (std::multiset<GameMode>{GameMode::Cube, GameMode::Ship, GameMode::Ball, GameMode::Wave}));
}

TEST(ColumnIndex, FindsTheKeysOfTheColumnsAskedInOrderThroughEdits) {
    // The fixed seed repeats the same edits on each run, so a failing step number can be
    // reproduced.
    std::mt19937 rng(7);
    std::vector<std::pair<int, ColumnIndex::Key>> entries;  // (column, key)
    ColumnIndex::Key next = 0;
    // Columns run from -20 to 19, negatives included. The cast comes before the subtraction
    // because the generator's result is unsigned and would wrap instead of going below zero.
    for (; next < 300; ++next) entries.emplace_back(static_cast<int>(rng() % 40) - 20, next);
    ColumnIndex index;
    index.build_keyed(
        entries.size(), [&](std::size_t i) { return std::optional<int>(entries[i].first); },
        [&](std::size_t i) { return entries[i].second; });
    std::vector<ColumnIndex::Key> found;
    for (int step = 0; step < 500; ++step) {
        // Steps rotate through erase, insert and query only, so the size stays near the starting
        // 300.
        if (step % 3 == 0 && !entries.empty()) {
            const std::size_t at = rng() % entries.size();
            index.erase(entries[at].first, entries[at].second);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (step % 3 == 1) {
            entries.emplace_back(static_cast<int>(rng() % 40) - 20, next);
            // Each insert takes a fresh key, so keys stay unique and erase has one entry to find.
            index.insert(entries.back().first, next++);
        }
        // Ranges span one to six columns and can start at -25 or reach 29, so some lie wholly
        // outside the filled columns and must give nothing.
        const int first = static_cast<int>(rng() % 50) - 25;
        const int last = first + static_cast<int>(rng() % 6);
        // The same vector serves every step, so results of an earlier query must not remain in it.
        index.in_columns(first, last, found);
        std::vector<ColumnIndex::Key> want;
        for (const auto& [column, key] : entries)
            if (first <= column && column <= last) want.push_back(key);
        // Results are expected in key order across all the columns asked, not column by column.
        std::sort(want.begin(), want.end());
        ASSERT_EQ(found, want) << "step " << step;
        ASSERT_EQ(index.size(), entries.size());
        ASSERT_TRUE(index.in_order());
    }
}

}  // namespace
