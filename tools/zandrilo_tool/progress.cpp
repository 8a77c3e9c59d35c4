#include "progress.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

namespace {

constexpr auto REDRAW_EVERY = std::chrono::milliseconds(100);
constexpr auto TICK_EVERY = std::chrono::milliseconds(250);

// Never 0.
std::size_t terminal_columns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// The longest start of text that takes fewer than columns cells, cut
// between characters: counting bytes, a line of wide characters only comes
// out shorter.
std::string cut_to(std::string text, std::size_t columns) {
    if (text.size() < columns) return text;
    std::size_t end = columns - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

Progress::Progress(std::string command) : command_(std::move(command)), terminal_(::isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() { clear(); }

bool Progress::due() {
    if (!terminal_) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + REDRAW_EVERY;
    return true;
}

void Progress::show(const std::string& text) {
    if (!terminal_) return;
    const std::size_t columns = terminal_columns();
    std::string line = cut_to("zandrilo-tool " + command_ + ": " + text, columns);
    if (line == drawn_text_) return;
    // Spaces blank what a longer drawing left at the end of the line, in a
    // terminal that may have narrowed since.
    const std::size_t end = std::min(drawn_, columns - 1);
    const std::string blank(end > line.size() ? end - line.size() : 0, ' ');
    std::fprintf(stderr, "\r%s%s", line.c_str(), blank.c_str());
    std::fflush(stderr);
    drawn_ = line.size() + blank.size();
    drawn_text_ = std::move(line);
}

void Progress::clear() {
    if (!terminal_ || drawn_ == 0) return;
    std::fprintf(stderr, "\r%s\r", std::string(drawn_, ' ').c_str());
    std::fflush(stderr);
    drawn_ = 0;
    drawn_text_.clear();
}

void Progress::during(const std::string& text, const std::function<void()>& work) {
    if (!terminal_) {
        work();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::condition_variable_any wake;
    {
        // Only this thread draws until it is joined, when work has returned
        // or thrown: the work itself prints nothing.
        const std::jthread ticker([&](const std::stop_token& stop) {
            std::unique_lock lock(mutex);
            do {
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count();
                show(text + ", " + std::to_string(seconds) + " s");
                wake.wait_for(lock, stop, TICK_EVERY, [] { return false; });
            } while (!stop.stop_requested());
        });
        work();
    }
    clear();
}
