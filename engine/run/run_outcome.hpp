#pragma once

#include "engine/fs/failure.hpp"
#include "engine/journal/state_folder.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tondril {

// Why a file keeps the name it has, foreseen or after its move failed; none when it takes
// its new name. What each says to the user: engine/run/run_report.
enum class KeptReason : unsigned char {
    none,
    unchanged,      // the new name is the old one
    taken,          // another file or a folder has the new name
    gone,           // nothing has the old name: a line listed twice, a file gone since
    tooLong,        // the new name is longer than the volume takes
    refused,        // the volume does not take the new name
    failed,         // the move failed otherwise: rights, the medium
    notTheRunsFile, // an undo finds under the run's name a file the run did not rename
    noName,         // the text replaced leaves an empty name, "." or ".."
};

// A file that kept its name: the name it has and the one it was to get (for an undo, the
// name the run gave it and its old one).
struct KeptName {
    std::string from;
    std::string to;
    KeptReason reason = KeptReason::refused;
    Failure failure = Failure::none; // of the failed move; none for a foreseen one

    friend bool operator==(const KeptName&, const KeptName&) = default;
};

// What a run of moves does: a rename by the pattern, foreseen or made, or an undo or redo
// that gives files back names they had.
enum class RunKind : unsigned char { forecast, rename, undo, redo };

// What a run of moves leaves for the window or the shell to tell once it is done: a
// rename run, or an undo (or redo) that gives files back names they had.
struct RunOutcome {
    // False when there was nothing to do: nothing selected, no pattern, no journal.
    bool ran = false;
    RunKind kind = RunKind::rename;
    // Why a step of the backup failed, none when the backup is whole or was not made; after
    // a failure the file list keeps the lines it had before the run.
    Failure backupFailure = Failure::none;
    std::size_t moved = 0; // the files that took their new names
    // The files that kept their names, in run order.
    std::vector<KeptName> keptNames;
    // Why the run cannot be undone (or the undo not redone); busy when another run renames
    // in the folder, and this one moved nothing.
    std::optional<JournalFailure> journalFailure;

    [[nodiscard]] bool givesBack() const noexcept {
        return kind == RunKind::undo || kind == RunKind::redo;
    }
};

} // namespace tondril
