/*
 * Keeps two sample lists that grow in step, one of frame times and one of blend times, and reduces
 * them to nearest-rank percentiles when a report is asked for. The reports sort copies, so the
 * samples stay in the order they were taken and a report can be printed at any moment, even before
 * the first frame. The free functions underneath serve benchmarks that keep their own samples:
 * microseconds between two clock readings, a percentile of sorted values, and the processor time
 * used so far.
 */
#include "bench_figures.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/world.hpp"

double micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// The rank counts from 1 and is rounded up, so the result is a sample that was measured, not a
// value between two. With 5 samples, p 50 gives 2.5, rank 3, index 2. The clamp turns rank 0 (p 0)
// into the first sample and keeps a rank past the end on the last one.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

FrameBench::FrameBench() : layer_(Surface::create(WIDTH, HEIGHT)) { layer_.fill(Color{255, 255, 255, 128}); }

void FrameBench::time_frame(Surface& screen, const std::function<void()>& frame) {
    const Clock::time_point start = Clock::now();
    frame();
    const Clock::time_point drawn = Clock::now();
    screen.blit(layer_, 0, 0);
    const Clock::time_point blended = Clock::now();
    // Stored after the last clock reading, so that growing the vectors counts in neither figure.
    frame_us_.push_back(micros(start, drawn));
    blend_us_.push_back(micros(drawn, blended));
}

double FrameBench::frame_percentile_us(double p) const {
    std::vector<double> frames = frame_us_;
    std::sort(frames.begin(), frames.end());
    return percentile(frames, p);
}

void FrameBench::print_figures() const {
    std::vector<double> frames = frame_us_;
    std::vector<double> blends = blend_us_;
    std::sort(frames.begin(), frames.end());
    std::sort(blends.begin(), blends.end());
    const double median = percentile(frames, 50);
    const double p99 = percentile(frames, 99);
    const double blend = percentile(blends, 50);
    std::printf("frame time: median %.0f us, 99th percentile %.0f us, slowest %.0f us\n", median, p99,
                frames.empty() ? 0.0 : frames.back());
    std::printf("full-screen blend: median %.0f us\n", blend);
    // Without samples, or with a blend too short to measure, the ratios are printed as 0 instead
    // of dividing by zero. A median of 6000 us against a blend of 2000 us gives ratio=3.00.
    std::printf("median_us=%.0f p99_us=%.0f blend_us=%.0f ratio=%.2f p99_ratio=%.2f\n", median, p99, blend,
                blend > 0 ? median / blend : 0.0, blend > 0 ? p99 / blend : 0.0);
}

void FrameBench::print_median_figures() const {
    std::vector<double> frames = frame_us_;
    std::vector<double> blends = blend_us_;
    std::sort(frames.begin(), frames.end());
    std::sort(blends.begin(), blends.end());
    const double median = percentile(frames, 50);
    const double blend = percentile(blends, 50);
    std::printf("full-screen blend: median %.0f us\n", blend);
    std::printf("median_us=%.0f blend_us=%.0f ratio=%.2f\n", median, blend, blend > 0 ? median / blend : 0.0);
}

double process_cpu_ms() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // Both fields count: 1 s and 250000 us make 1250 ms.
    const auto ms = [](timeval t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}
