#include "engine/run/undo_run.hpp"

#include "engine/journal/state_folder.hpp"
#include "engine/journal/undo_journal.hpp"
#include "engine/run/move_run.hpp"
#include "engine/run/run_plan.hpp"

namespace tondril {
namespace {

// The undo's own moves, last first, each of a file still under the name the run gave it.
// Files that never moved are left out; files that are gone, and files under the name the
// run gave that are not the file it renamed, are kept with their reason.
std::vector<JournalEntry> movesBack(const RunJournal& journal, std::vector<KeptName>& kept) {
    std::vector<JournalEntry> moves;
    RunFiles files(journal);
    RunPlanner planner([&](const std::string& name) { return files.lookup(name); });
    for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
        const std::optional<FileIdentity> there = planner.fileAt(entry->newName);
        if (there == entry->file && files.isRunsFile(*entry)) {
            (void)planner.step(entry->newName, entry->oldName);
            moves.push_back(
                {entry->newName, entry->oldName, entry->file, entry->link, entry->stamp});
        } else if (planner.fileAt(entry->oldName) == entry->file) {
            continue; // never moved
        } else {
            kept.push_back({entry->newName, entry->oldName,
                            there ? KeptReason::notTheRunsFile : KeptReason::gone});
        }
    }
    return moves;
}

} // namespace

RunOutcome runUndo(RunHost& host, FileSystem& fileSystem, const std::string& stateFolder,
                   JournalKind kind) {
    RunOutcome outcome;
    outcome.kind = kind == JournalKind::rename ? RunKind::undo : RunKind::redo;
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
    runInFrame(host, outcome, [&] {
        const std::vector<JournalEntry> moves = movesBack(*journal, outcome.keptNames);
        std::vector<JournalEntry> made;
        std::vector<JournalEntry> notMade;
        moveAll(
            host, fileSystem, moves.size(),
            [&](std::size_t index) {
                return Move{moves[index].oldName, moves[index].newName};
            },
            outcome,
            [&](std::size_t index, Failure failure) {
                (failure == Failure::none ? made : notMade).push_back(moves[index]);
            });
        // The journal undone stays until this one is in place: an undo cut short leaves
        // it, and undoing again gives back the rest. Without this one, the undo cannot be
        // redone; it has still given the names back.
        if (const Failure failure =
                saveJournal(state, journalAfterUndo(*journal, made, notMade, startedAt));
            failure != Failure::none) {
            outcome.journalFailure = state.unwritable(failure);
        }
    });
    return outcome;
}

} // namespace tondril
