/*
 * Splits a nearest-pixel stretch into a planning step and a copying step. The constructor turns
 * each axis into a table that gives the source index of every target position, then checks whether
 * the column table is a plain 1 to 4 times repeat. copy() walks the row table from top to bottom
 * and fills each target row by memcpy, by a widening loop or by table lookup. The tables stay
 * fixed after construction, so one object serves many frames while fits() holds.
 */
#include "media/nearest_stretch.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// SDL's nearest stretch steps through the source in 16.16 fixed point from
// half a step in; its truncated step is kept, so that the pixels agree with
// it to the last column.
std::vector<int> nearest_indices(int source, int target) {
    std::vector<int> indices(static_cast<std::size_t>(target > 0 ? target : 0));
    if (source <= 0 || target <= 0) return indices;
    // The shift is done in 32 bits, so source must stay below 65536. Going from 2 to 4 gives a
    // step of 32768 and positions 16384, 49152, 81920 and 114688, hence indices 0, 0, 1, 1.
    // Truncating the step also keeps the last index below source.
    const std::uint32_t step = (static_cast<std::uint32_t>(source) << 16) / static_cast<std::uint32_t>(target);
    std::uint32_t position = step / 2;
    for (int& index : indices) {
        index = static_cast<int>(position >> 16);
        position += step;
    }
    return indices;
}

// Compares every entry with i / repeat instead of trusting the sizes, because the truncated step
// falls slightly behind on wide rows and can shift a column. An empty table gives 0.
int repeat_of(const std::vector<int>& columns, int source_w) {
    if (source_w <= 0 || columns.size() % static_cast<std::size_t>(source_w) != 0) return 0;
    const int repeat = static_cast<int>(columns.size()) / source_w;
    if (repeat < 1 || repeat > 4) return 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] != static_cast<int>(i) / repeat) return 0;
    return repeat;
}

template <int REPEAT>
void widen_from(const std::uint32_t* __restrict source, std::uint32_t* __restrict target, int from, int source_w) {
    // Starts at from so that it can finish a row whose first pixels are already written.
    for (int x = from; x < source_w; ++x)
        for (int k = 0; k < REPEAT; ++k) target[REPEAT * x + k] = source[x];
}

// Four source pixels at a time, shuffled into place in SSE2 registers (every
// x86-64 processor has them): the compiler leaves the plain loop's scattered
// stores as they are, which costs a third more at 4K.
template <int REPEAT>
void widen(const std::uint32_t* __restrict source, std::uint32_t* __restrict target, int source_w) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= source_w; x += 4) {
        // Rows may start at any pixel address, so the loads and stores are the unaligned kind.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        auto* out = reinterpret_cast<__m128i*>(target + REPEAT * x);
        if constexpr (REPEAT == 2) {
            _mm_storeu_si128(out, _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(v, v));
        } else if constexpr (REPEAT == 3) {
            // _MM_SHUFFLE names the highest lane first: pixels A B C D become AAAB, BBCC, CDDD.
            _mm_storeu_si128(out, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
            _mm_storeu_si128(out + 1, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
            _mm_storeu_si128(out + 2, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
        } else {
            // This branch writes four vectors per step, so widen must be instantiated only for 2,
            // 3 and 4.
            _mm_storeu_si128(out, _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0)));
            _mm_storeu_si128(out + 1, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 1)));
            _mm_storeu_si128(out + 2, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 2, 2)));
            _mm_storeu_si128(out + 3, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3)));
        }
    }
#endif
    // Finishes the last 0 to 3 pixels, or the whole row without SSE2; a width of 10 leaves columns
    // 8 and 9.
    widen_from<REPEAT>(source, target, x, source_w);
}

void gather(const std::uint32_t* __restrict source, std::uint32_t* __restrict target, const int* __restrict columns,
            std::size_t target_w) {
    for (std::size_t x = 0; x < target_w; ++x) target[x] = source[columns[x]];
}

const std::uint32_t* row_at(const std::uint32_t* pixels, std::ptrdiff_t pitch, int y) {
    // The pitch counts bytes and may include padding, so the step is taken on a byte pointer.
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) + y * pitch);
}

std::uint32_t* row_at(std::uint32_t* pixels, std::ptrdiff_t pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) + y * pitch);
}

}  // namespace

NearestStretch::NearestStretch(int source_w, int source_h, int target_w, int target_h)
    : columns_(nearest_indices(source_w, target_w)),
      rows_(nearest_indices(source_h, target_h)),
      source_w_(source_w),
      source_h_(source_h),
      column_repeat_(repeat_of(columns_, source_w)) {}

bool NearestStretch::fits(int source_w, int source_h, int target_w, int target_h) const {
    // Negative targets are refused before the casts, which would turn them into huge sizes.
    return source_w == source_w_ && source_h == source_h_ && target_w >= 0 && target_h >= 0 &&
           static_cast<std::size_t>(target_w) == columns_.size() && static_cast<std::size_t>(target_h) == rows_.size();
}

void NearestStretch::copy(const std::uint32_t* source, std::ptrdiff_t source_pitch, std::uint32_t* target,
                          std::ptrdiff_t target_pitch) const {
    const std::size_t target_w = columns_.size();
    const std::size_t row_bytes = target_w * sizeof(std::uint32_t);
    for (std::size_t y = 0; y < rows_.size(); ++y) {
        std::uint32_t* out = row_at(target, target_pitch, static_cast<int>(y));
        // A source row shown on several target rows is widened once; the
        // rows after it are copies of the first.
        if (y > 0 && rows_[y] == rows_[y - 1]) {
            // Relies on the row above being complete, so rows must be filled in ascending order.
            std::memcpy(out, row_at(target, target_pitch, static_cast<int>(y) - 1), row_bytes);
            continue;
        }
        const std::uint32_t* in = row_at(source, source_pitch, rows_[y]);
        switch (column_repeat_) {
        // A repeat of 1 means source and target widths are equal, so row_bytes covers exactly one
        // source row.
        case 1: std::memcpy(out, in, row_bytes); break;
        case 2: widen<2>(in, out, source_w_); break;
        case 3: widen<3>(in, out, source_w_); break;
        case 4: widen<4>(in, out, source_w_); break;
        default: gather(in, out, columns_.data(), target_w); break;
        }
    }
}
