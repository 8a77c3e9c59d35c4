#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "media/surface.hpp"

// What the benchmarks share: each frame is timed, then one blend of a
// full-screen translucent layer (alpha 128 everywhere) onto the same screen,
// interleaved so that both see the same load on a shared machine; the blend
// is the yardstick that makes figures from different machines compare.
class FrameBench {
public:
    FrameBench();

    // Times frame(), then the blend onto screen.
    void time_frame(Surface& screen, const std::function<void()>& frame);

    std::size_t frames() const { return frame_us_.size(); }
    // The frame time's nearest-rank percentile p, in microseconds.
    double frame_percentile_us(double p) const;

    // Prints the frame time's median, 99th percentile and slowest, the
    // blend's median, and the closing line
    // median_us=M p99_us=P blend_us=B ratio=M/B p99_ratio=P/B
    void print_figures() const;
    // The same without the percentiles, closing with
    // median_us=M blend_us=B ratio=M/B
    void print_median_figures() const;

private:
    Surface layer_;
    std::vector<double> frame_us_;
    std::vector<double> blend_us_;
};

using Clock = std::chrono::steady_clock;
// The microseconds from one moment to another.
double micros(Clock::time_point from, Clock::time_point to);

// The processor time of the whole process so far, user and system, in
// milliseconds: what a step cost when other programs share the machine.
double process_cpu_ms();

// The nearest-rank percentile of sorted samples.
double percentile(const std::vector<double>& sorted, double p);
