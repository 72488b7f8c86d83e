#pragma once

#include "engine/fs/failure.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/run_outcome.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tondril {

// Everything a user reads of a run, in the window's boxes, the preview and the command
// line: one wording for each reason and each count, so that no two can drift apart.

// The text the error box shows for a failure, its full stop added.
[[nodiscard]] std::string failureText(Failure failure);
// A failure in the system's words, in the user's language; one Tondril found itself, with no
// error of the system's behind it, in the error box's text.
[[nodiscard]] std::string systemWords(Failure failure);

// Why a file keeps its name, as one clause: the preview's note, the shell's "kept:" and
// the box after the run all say it so. An undo or redo was to give the old name back;
// empty for none.
[[nodiscard]] std::string_view keptText(KeptReason reason, RunKind kind);
// The same as the shell's "kept:" says it: where the system's own words for the failure
// (systemWords) say more than the clause, they follow it.
[[nodiscard]] std::string keptText(KeptReason reason, RunKind kind, std::string_view systemWords);

// The note a forecast gives a new name that differs from another file's name in the
// folder only in case: the two become one on a volume that ignores case.
[[nodiscard]] std::string_view caseTwinText();

// What the box after a run says: one sentence for each reason a file kept its name,
// counting the files and naming the first few. An undo or redo always tells first how many
// files have their names back, and after files it could not give back how to try again
// when trying again can give them back.
// Nothing after a run in which every file took its new name, nor when nothing ran.
[[nodiscard]] std::optional<std::string> runReport(const RunOutcome& outcome);

// How many files moved and how many kept their names, in one line without a full stop:
// "3 renamed, 1 kept its name", "2 would be renamed", "2 files have their old names back,
// 1 could not", "1 file has its new name again".
[[nodiscard]] std::string countSentence(RunKind kind, std::size_t moved, std::size_t kept);
[[nodiscard]] std::string countSentence(const RunOutcome& outcome);
// How to give back what an undo or redo could not.
[[nodiscard]] std::string_view retrySentence();
// Whether the same undo or redo again can give back a file this one could not without
// the user putting a file back: its old name was taken, or its move failed. A file gone,
// or another under the run's name, stays on record all the same.
[[nodiscard]] bool retryCanGiveBack(const RunOutcome& outcome);

// The preview's line under its table: how many lines are selected and, once all are
// foreseen (kept given), what the run would do with them.
[[nodiscard]] std::string previewCountLine(std::size_t selected, std::optional<std::size_t> kept);

// The sentence the user is told when a run's journal fails: why the run (of that kind)
// cannot be undone, or the undo redone, or that another run held the folder; the failure
// in the system's words.
[[nodiscard]] std::string journalFailureText(const JournalFailure& failure, RunKind kind);
// The same with the state folder and the failure shown as the reader wants them (quoted for
// a shell, in the system's words).
[[nodiscard]] std::string journalFailureText(const JournalFailure& failure, RunKind kind,
                                             std::string_view shownFolder,
                                             std::string_view shownFailure);

} // namespace tondril
