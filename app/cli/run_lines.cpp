#include "app/cli/run_lines.hpp"

#include "app/cli/shell_quote.hpp"

#include <cstdio>
#include <unistd.h>

namespace tondril {
namespace {

using namespace std::chrono_literals;

constexpr auto quietStart = 1s;       // a run shorter than this shows no count
constexpr auto countInterval = 100ms; // the count is written at most this often

void put(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

void printMessage(std::string_view text) {
    std::fflush(stdout); // the lines of the files come before what is said of them
    put(stderr, "tondril: ");
    put(stderr, text);
    put(stderr, "\n");
}

RunLines::RunLines(bool nulEnded)
    : nulEnded_(nulEnded), terminal_(::isatty(STDERR_FILENO) == 1),
      sharedTerminal_(terminal_ && ::isatty(STDOUT_FILENO) == 1) {}

RunLines::~RunLines() {
    clearCount();
}

void RunLines::file(std::string_view from, std::string_view to, std::string_view whyKept,
                    std::string_view note) {
    if (sharedTerminal_) {
        clearCount(); // the next step writes it again below the line
    }
    if (nulEnded_ && whyKept.empty()) {
        line_.assign(from).append(1, '\0').append(to).append(1, '\0');
        put(stdout, line_);
        return;
    }
    line_.assign(shellQuoted(from)).append(" -> ").append(shellQuoted(to));
    if (!whyKept.empty()) {
        line_.append("  # kept: ").append(whyKept);
    }
    if (!note.empty()) {
        line_.append("  # note: ").append(note);
    }
    line_.push_back('\n');
    if (nulEnded_) {
        clearCount();
        std::fflush(stdout);
    }
    put(nulEnded_ ? stderr : stdout, line_);
}

void RunLines::phaseBegun(std::string_view phase, std::size_t steps) {
    phase_ = phase;
    steps_ = steps;
    done_ = 0;
}

void RunLines::step() {
    ++done_;
    if (!terminal_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - start_ < quietStart || now - shown_ < countInterval) {
        return;
    }
    shown_ = now;
    std::string count =
        "\r" + phase_ + " " + std::to_string(done_) + " of " + std::to_string(steps_);
    count.append("\x1b[K"); // what a longer count before left at its end
    put(stderr, count);
    std::fflush(stderr);
    countShown_ = true;
}

void RunLines::clearCount() {
    if (countShown_) {
        put(stderr, "\r\x1b[K");
        countShown_ = false;
    }
}

} // namespace tondril
