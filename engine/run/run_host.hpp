#pragma once

#include "engine/fs/failure.hpp"
#include "engine/run/run_outcome.hpp"

#include <cstddef>
#include <functional>
#include <string_view>

namespace tondril {

// The phases of a run: the copies of its backup, then its moves, of a rename, an undo or a
// redo.
enum class RunPhase : unsigned char { backup, rename, undo, redo };

// What the file list's re-read at the end of a run does with its lines.
enum class FileLines {
    readAgain, // the new names show
    keep,      // a copy failed: the lines stay as they were before the run
};

// What a run tells as it goes, for whoever shows it: the window's status line, the shell's
// lines and count. Plain events, no text: each host says them in its own words. All but
// runEnded come on the thread that runs the file steps.
class RunEvents {
public:
    virtual ~RunEvents() = default;

    // A phase begins: count steps follow, each told by step before it is made.
    virtual void phaseBegun(RunPhase phase, std::size_t count) = 0;
    // A step of the phase begun last: the copy of the file from into the backup folder to,
    // or the move of the file from to the name to.
    virtual void step(std::string_view from, std::string_view to) = 0;
    // After each move tried: the file's name before it, the name it was to get, and why it
    // kept its name when it did (none when it moved), with the move's failure.
    virtual void fileMoved(std::string_view from, std::string_view to, KeptReason kept,
                           Failure failure) = 0;
    // The file steps are done and the cursor is back; the lists are read again next.
    virtual void runEnded(const RunOutcome& outcome) = 0;
};

// What a run of moves needs of the window that starts it, beside what it reads once (its
// RunRequest) and what it tells (its events). Called on the window's thread.
class RunHost : public RunEvents {
public:
    // Runs the run's file steps and returns when they are done. A window runs them on
    // another thread and goes on painting meanwhile, dropping the user's input; the lines
    // stay as they are until the steps are done.
    virtual void runFileSteps(const std::function<void()>& steps) = 0;
    virtual void setOkEnabled(bool enabled) = 0;
    virtual void showBusyCursor() = 0;
    virtual void restoreCursor() = 0;
    // Reads both lists again for the folder they show, in one read of it, the file list's
    // lines kept when lines says so. A window reads them behind, and nothing runs until
    // they are full again.
    virtual void rereadLists(FileLines lines) = 0;
};

// A host without a window, for the command line: the file steps run on the calling
// thread, and there is no OK, cursor or list to mind; only the events are its own.
class WindowlessRunHost : public RunHost {
public:
    void runFileSteps(const std::function<void()>& steps) final { steps(); }
    void setOkEnabled(bool /*enabled*/) final {}
    void showBusyCursor() final {}
    void restoreCursor() final {}
    void rereadLists(FileLines /*lines*/) final {}
};

} // namespace tondril
