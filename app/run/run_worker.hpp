#pragma once

#include "app/run/status_line.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>

namespace tondril {

// Runs a rename run's file steps on a thread of their own while the window's thread waits,
// painting and answering the window manager. The whole hand-over lives here:
//
// - Before: everything the steps need of the window (the selected lines, the pattern, the
//   start number, the backup switch) is read on the window's thread before run(), and
//   stays as it is until run() returns.
// - During: the steps touch the file system and report() only. The user's input is
//   dropped, never delivered later (RunInputFilter), so nothing can change what the steps
//   read or start a second run; a modal box opened meanwhile takes its input as usual.
// - The end: run() returns only after the steps have ended and their thread is joined.
//   Its wait is a loop of its own that no quit, close or nested event loop can end. An
//   exception thrown by the steps is rethrown by run() on the window's thread.
class RunWorker {
public:
    // A run that reports no step for this long may be waiting on a drive that never
    // answers.
    static constexpr std::chrono::seconds stallTime{3};

    explicit RunWorker(StatusLine& statusLine);

    void run(const std::function<void()>& steps);
    // From any thread: shows a status line; each file step reports before it starts.
    void report(std::string_view text, StatusPaint paint);

    // Whether a run is on and its last report is older than stallTime.
    [[nodiscard]] bool stalled() const;
    // Ends the program at once, leaving the steps where they are: a step waiting in the
    // kernel cannot be ended otherwise. The windows and the display connection go first,
    // since such a step keeps the process until its drive answers. The files renamed so
    // far keep their new names; a copy cut short is left under its temporary name.
    [[noreturn]] static void abandon();

private:
    using Clock = std::chrono::steady_clock;

    StatusLine& statusLine_;
    bool running_ = false;
    std::atomic<Clock::rep> lastReport_{0};
};

} // namespace tondril
