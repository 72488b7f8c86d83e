#pragma once

#include "engine/fs/failure.hpp"
#include "engine/run/run_outcome.hpp"

#include <functional>
#include <string_view>

namespace tondril {

// How soon a new status line must reach the screen.
enum class StatusPaint {
    whenDue, // at the next display frame; a later line can replace it unseen
    now,     // the last line of a phase: painted before the run goes on
};

// What the file list's re-read at the end of a run does with its lines.
enum class FileLines {
    readAgain, // the new names show
    keep,      // a copy failed: the lines stay as they were before the run
};

// What a run of moves needs of the window that starts it, beside what it reads once (its
// RunRequest). Everything but setStatusLine and fileMoved is called on the window's thread.
class RunHost {
public:
    virtual ~RunHost() = default;

    // Runs the run's file steps and returns when they are done. A window runs them on
    // another thread and goes on painting meanwhile, dropping the user's input; the lines
    // stay as they are until the steps are done.
    virtual void runFileSteps(const std::function<void()>& steps) = 0;
    // Called by the file steps, on whatever thread runs them.
    virtual void setStatusLine(std::string_view text, StatusPaint paint) = 0;
    // Called by the file steps after each move they tried: the file's name before it, the
    // name it was to get, and why it kept its name when it did (none when it moved), with
    // the move's failure.
    virtual void fileMoved(std::string_view /*from*/, std::string_view /*to*/, KeptReason /*kept*/,
                           Failure /*failure*/) {}
    virtual void setOkEnabled(bool enabled) = 0;
    virtual void showBusyCursor() = 0;
    virtual void restoreCursor() = 0;
    virtual void rereadFolderList() = 0;
    // Makes the file list's folder the current folder and then reads the lines again or
    // keeps them. False when the folder cannot be entered: the list has told why and
    // shows no lines.
    [[nodiscard]] virtual bool rereadFileList(FileLines lines) = 0;
};

} // namespace tondril
