#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/journal/run_journal.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/run_host.hpp"
#include "engine/run/run_outcome.hpp"

#include <string>

namespace tondril {

// An undo (kind undo) gives the files of the current folder's journal of a rename run their
// old names back, a redo (kind redo) those of an undo's journal: last first, in the form of
// a rename run, every move told to the host, never replacing anything. Only a file that is still
// the very file the run renamed, under the name the run gave it, is moved; one that never moved is
// left alone. The journal undone stays until the undo has put its own in place: of the opposite
// kind when every file is back, so that it can be undone in turn, else the journal of the files
// still to give back. ran is false when the current folder has no journal of that kind, or another
// run is renaming in it (journalFailure then says so).
[[nodiscard]] RunOutcome runUndo(RunHost& host, FileSystem& fileSystem,
                                 const std::string& stateFolder, RunKind kind);

} // namespace tondril
