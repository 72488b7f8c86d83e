#include "engine/run/undo_run.hpp"

#include "engine/journal/state_folder.hpp"
#include "engine/journal/undo_journal.hpp"
#include "engine/run/failure_report.hpp"
#include "engine/run/run_plan.hpp"

namespace tondril {
namespace {

constexpr std::size_t namedInReport = 5;

// The undo's own moves, last first, each of a file still under the name the run gave it.
// Files that never moved are left out; files that are gone, and files under the name the
// run gave that are not the file it renamed, are kept with their reason.
std::vector<JournalEntry> movesBack(const RunJournal& journal, std::vector<KeptFile>& kept) {
    std::vector<JournalEntry> moves;
    RunFiles files(journal);
    RunPlanner planner([&](const std::string& name) { return files.lookup(name); });
    for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
        const std::optional<FileIdentity> there = planner.fileAt(entry->newName);
        if (there == entry->file && files.isRunsFile(*entry)) {
            (void)planner.step(entry->newName, entry->oldName);
            moves.push_back({entry->newName, entry->oldName, entry->file, entry->link});
        } else if (planner.fileAt(entry->oldName) == entry->file) {
            continue; // never moved
        } else {
            kept.push_back({entry->newName, entry->oldName,
                            there ? KeptReason::notTheRunsFile : KeptReason::fileGone});
        }
    }
    return moves;
}

// Moves that fail go to notMade, for undo to be tried again.
void moveAll(RunHost& host, FileSystem& fileSystem, const std::vector<JournalEntry>& moves,
             UndoOutcome& outcome, std::vector<JournalEntry>& made,
             std::vector<JournalEntry>& notMade) {
    std::string status;
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const JournalEntry& move = moves[index];
        status.assign(" RENAME ").append(move.oldName).append("to : ").append(move.newName);
        const bool last = index + 1 == moves.size();
        host.setStatusLine(status, last ? StatusPaint::now : StatusPaint::whenDue);
        const Failure failure = fileSystem.move(move.oldName, move.newName);
        (failure == Failure::none ? made : notMade).push_back(move);
        if (failure == Failure::none) {
            ++outcome.givenBack;
        } else {
            const KeptReason reason =
                failure == Failure::exists ? KeptReason::nameTaken : KeptReason::moveFailed;
            outcome.kept.push_back({move.oldName, move.newName, reason, failure});
        }
    }
}

std::string reasonText(const KeptFile& file) {
    switch (file.reason) {
    case KeptReason::nameTaken:
        return "the old name is taken now";
    case KeptReason::fileGone:
        return "the file is gone or was renamed since";
    case KeptReason::notTheRunsFile:
        return "not the file the run renamed";
    case KeptReason::moveFailed:
        break;
    }
    return failureText(file.failure);
}

} // namespace

UndoOutcome runUndo(RunHost& host, FileSystem& fileSystem, const std::string& stateFolder,
                    JournalKind kind) {
    UndoOutcome outcome;
    const std::optional<WorkFolder> folder = currentWorkFolder();
    if (!folder) {
        return outcome;
    }
    const std::uint64_t startedAt = fileClockNow();
    const StateFolder state = StateFolder::forRun(fileSystem, stateFolder, *folder);
    if (state.busy()) {
        outcome.journalFailure = state.failure();
        return outcome;
    }
    const std::optional<RunJournal> journal = loadJournal(state, *folder);
    if (!journal || journal->kind != kind) {
        return outcome;
    }
    outcome.ran = true;
    host.setOkEnabled(false);
    host.showBusyCursor();
    host.runFileSteps([&] {
        std::vector<JournalEntry> made;
        std::vector<JournalEntry> notMade;
        moveAll(host, fileSystem, movesBack(*journal, outcome.kept), outcome, made, notMade);
        // The journal undone stays until this one is in place: an undo cut short leaves
        // it, and undoing again gives back the rest. Without this one, the undo cannot be
        // redone; it has still given the names back.
        if (const Failure failure =
                saveJournal(state, journalAfterUndo(*journal, made, notMade, startedAt));
            failure != Failure::none) {
            outcome.journalFailure = state.unwritable(failure);
        }
    });
    host.restoreCursor();
    host.setStatusLine(" DONE", StatusPaint::now);
    host.setOkEnabled(true);
    host.rereadFolderList();
    (void)host.rereadFileList(FileLines::readAgain);
    return outcome;
}

std::string undoReport(const UndoOutcome& outcome) {
    if (outcome.kept.empty()) {
        return {};
    }
    const std::size_t count = outcome.kept.size();
    std::string text =
        std::to_string(count) + (count == 1 ? " file could not be given back its old name: "
                                            : " files could not be given back their old names: ");
    for (std::size_t index = 0; index < std::min(count, namedInReport); ++index) {
        const KeptFile& file = outcome.kept[index];
        text.append(index == 0 ? "" : "; ")
            .append(file.name)
            .append(" \xe2\x86\x92 ")
            .append(file.oldName)
            .append(" (")
            .append(reasonText(file))
            .append(")");
    }
    if (count > namedInReport) {
        text.append("; \xe2\x80\xa6");
    }
    return text;
}

} // namespace tondril
