#pragma once

#include "engine/fs/failure.hpp"
#include "engine/journal/state_folder.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tondril {

// Why a file keeps the name it has, foreseen or after its move failed; none when it takes
// its new name.
enum class KeptReason : unsigned char {
    none,
    unchanged,      // the new name is the old one
    taken,          // another file or a folder has the new name
    gone,           // nothing has the old name: a line listed twice, a file gone since
    tooLong,        // the new name is longer than the volume takes
    refused,        // the volume does not take the new name
    notTheRunsFile, // an undo finds under the run's name a file the run did not rename
    noName,         // the text replaced leaves an empty name, "." or ".."
};

// A file that kept its name: the name it has and the one it was to get.
struct KeptName {
    std::string oldName;
    std::string newName;
    KeptReason reason = KeptReason::refused;
    Failure failure = Failure::none; // of the failed move; none for a foreseen one

    friend bool operator==(const KeptName&, const KeptName&) = default;
};

// The reason of a failed move.
[[nodiscard]] KeptReason keptReasonOf(std::string_view oldName, std::string_view newName,
                                      Failure failure);

// Why a forecast leaves a file as it is, in a few words; empty for none.
[[nodiscard]] std::string_view forecastText(KeptReason reason);

// The note a forecast gives a new name that differs from another file's name in the
// folder only in case: the two become one on a volume that ignores case.
[[nodiscard]] std::string_view caseTwinText();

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

// What the box after a run says: one sentence for each reason a file kept its name,
// counting the files and naming the first few. An undo or redo always tells first how many
// files have their names back, and after files it could not give back how to try again
// when trying again can give them back.
// Nothing after a run in which every file took its new name, nor when nothing ran.
[[nodiscard]] std::optional<std::string> runReport(const RunOutcome& outcome);

// How many files moved and how many kept their names, in one line without a full stop:
// "3 renamed, 1 kept its name", "2 would be renamed", "2 files have their old names back,
// 1 could not", "1 file has its new name again".
// How to give back what an undo or redo could not.
[[nodiscard]] std::string_view retrySentence();
// Whether the same undo or redo again can give back a file this one could not without
// the user putting a file back: its old name was taken, or its move failed. A file gone,
// or another under the run's name, stays on record all the same.
[[nodiscard]] bool retryCanGiveBack(const RunOutcome& outcome);
[[nodiscard]] std::string countSentence(RunKind kind, std::size_t moved, std::size_t kept);
[[nodiscard]] std::string countSentence(const RunOutcome& outcome);

} // namespace tondril
