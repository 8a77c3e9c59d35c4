#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Enlarges a picture of 32-bit pixels by repeating them: each target pixel
// takes the source pixel SDL's nearest stretch picks for it, so the picture
// is the one that stretch gives, at the cost of a copy. The choice of pixels
// is worked out once for a pair of sizes; copy() then only moves pixels.
class NearestStretch {
public:
    NearestStretch(int source_w, int source_h, int target_w, int target_h);

    // Fills the target_w x target_h pixels at target (rows target_pitch bytes
    // apart) from the source_w x source_h pixels at source.
    void copy(const std::uint32_t* source, std::ptrdiff_t source_pitch, std::uint32_t* target,
              std::ptrdiff_t target_pitch) const;
    // True when made for this pair of sizes.
    bool fits(int source_w, int source_h, int target_w, int target_h) const;

private:
    std::vector<int> columns_;
    std::vector<int> rows_;
    int source_w_;
    int source_h_;
    // When every source column shows as this many target columns side by
    // side (1 to 4), a row is widened by a loop the compiler unrolls;
    // otherwise 0, and a row is gathered through columns_.
    int column_repeat_ = 0;
};
