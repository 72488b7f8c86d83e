#pragma once

#include "engine/fs/failure.hpp"
#include "engine/fs/file_system.hpp"
#include "engine/journal/run_journal.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/run_host.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tondril {

// Why a file of the journal did not get its old name back.
enum class KeptReason {
    nameTaken,      // another file or a folder has the old name now
    fileGone,       // the file the run renamed no longer has the name the run gave it
    notTheRunsFile, // a file under the name the run gave is not the file it renamed
    moveFailed,
};

struct KeptFile {
    std::string name;    // the name it still has, or had after the run
    std::string oldName; // the name it was to get back
    KeptReason reason = KeptReason::nameTaken;
    Failure failure = Failure::none; // for moveFailed
};

struct UndoOutcome {
    bool ran = false; // false when the current folder had no journal of that kind
    std::size_t givenBack = 0;
    std::vector<KeptFile> kept;
    // Why the undo cannot be redone, or (busy) did not start.
    std::optional<JournalFailure> journalFailure;
};

// Gives the files of the current folder's journal of the given kind their old names back,
// last first, in the form of a rename run: every move in the status line, never replacing
// anything. Only a file that is still the very file the run renamed, under the name the
// run gave it, is moved; one that never moved is left alone. The journal undone stays
// until the undo has put its own in place: of the opposite kind when every file is back,
// so that it can be undone in turn, else the journal of the files still to give back.
[[nodiscard]] UndoOutcome runUndo(RunHost& host, FileSystem& fileSystem,
                                  const std::string& stateFolder, JournalKind kind);

// What the user is told of the files that kept their names; empty when there are none.
[[nodiscard]] std::string undoReport(const UndoOutcome& outcome);

} // namespace tondril
