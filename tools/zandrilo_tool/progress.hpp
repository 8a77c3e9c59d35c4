#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// One line on standard error that tells how far long work has gone, drawn
// over itself (a carriage return before each drawing) while the work goes
// on and blanked when it ends. It is drawn only when standard error is a
// terminal: redirected to a file or a pipe, the tool's output is exactly
// what it would be without it.
class Progress {
public:
    explicit Progress(std::string command);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Whether a new drawing is due: the first at once, then at most ten a
    // second, so that drawing costs the work nothing worth measuring. Never
    // when the line is not drawn at all.
    bool due();

    // Draws "zandrilo-tool COMMAND: TEXT" over the line, cut to the
    // terminal's width so that it never wraps (a wrapped line could not be
    // drawn over); nothing when the line says that already.
    void show(const std::string& text);

    // Blanks the line: before anything else is printed, and at the end.
    void clear();

    // Runs work, which cannot say how far it has gone, and meanwhile draws
    // "TEXT, N s" with the seconds it has taken so far; blanks the line
    // when it ends.
    void during(const std::string& text, const std::function<void()>& work);

private:
    std::string command_;
    bool terminal_;
    std::size_t drawn_ = 0;    // the bytes on the line now
    std::string drawn_text_;  // what they say, but for blanks at the end
    std::chrono::steady_clock::time_point next_{};
};
