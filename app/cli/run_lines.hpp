#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tondril {

// "tondril: " and text on standard error, on a line of its own; any name in text is
// already quoted.
void printMessage(std::string_view text);

// What the command line prints of the files of a run, a dry run, an undo or a redo, all
// in one shape: on standard output one line a file, `FROM -> TO` with both names quoted
// for a shell, `  # kept: WHY` after it when the file keeps its name and `  # note: NOTE`
// when there is something to know of its new name. In the form for scripts (nulEnded),
// standard output has each moved file's two names as they are, each ended by a NUL (no name
// holds one), and the line of a file that keeps its name goes to standard error. On a terminal,
// standard error counts the steps done while a run lasts longer than a second, on one line
// that is cleared at the end.
class RunLines {
public:
    explicit RunLines(bool nulEnded = false);
    RunLines(const RunLines&) = delete;
    RunLines& operator=(const RunLines&) = delete;
    ~RunLines();

    void file(std::string_view from, std::string_view to, std::string_view whyKept = {},
              std::string_view note = {});
    // A phase of steps begins (copies, moves), named in the count.
    void phaseBegun(std::string_view phase, std::size_t steps);
    // One more step of the phase is under way.
    void step();
    // Clears the count, before a message on standard error.
    void clearCount();

private:
    using Clock = std::chrono::steady_clock;

    bool nulEnded_;
    std::size_t steps_ = 0;
    std::string phase_;
    std::size_t done_ = 0;
    bool terminal_;       // standard error is a terminal
    bool sharedTerminal_; // and so is standard output
    bool countShown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point shown_{};
    std::string line_;
};

} // namespace tondril
