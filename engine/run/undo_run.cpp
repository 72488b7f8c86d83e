#include "engine/run/undo_run.hpp"

#include "engine/journal/state_folder.hpp"
#include "engine/journal/undo_journal.hpp"
#include "engine/run/move_run.hpp"
#include "engine/run/run_plan.hpp"

#include <algorithm>

namespace tondril {
namespace {

// What an undo makes of a journal's entries: the moves back, last first, each of a file
// still under the name the run gave it (or the hidden name of a new spelling cut short), with
// the name it is moved from and the entry it undoes; and the entries it refuses, whose files
// are neither back nor movable now: gone, or under the name the run gave is a file it did not
// rename. Those are kept with their reason, and stay on record with the moves that fail.
// Files that never moved are back already.
struct UndoPlan {
    std::vector<JournalEntry> moves;
    std::vector<std::string> from;
    std::vector<std::size_t> entryOfMove;
    std::vector<std::size_t> refused;
};

UndoPlan planUndo(FileSystem& fileSystem, const RunJournal& journal, const VolumeFacts& volume,
                  std::vector<KeptName>& kept) {
    UndoPlan plan;
    RunFiles files(fileSystem, journal, volume);
    RunPlanner planner([&](const std::string& name) { return files.lookup(name); }, nullptr,
                       volume);
    // The file under a name, when it is the entry's: on a volume whose inode numbers do not
    // last, the name and the file's marks are all that tell it.
    const auto runsFileAt = [&](const JournalEntry& entry, const std::string& name) {
        const std::optional<FileIdentity> found = planner.fileAt(name);
        return found && files.isRunsFile(entry, *found) ? found : std::nullopt;
    };
    for (std::size_t index = journal.entries.size(); index-- > 0;) {
        const JournalEntry& entry = journal.entries[index];
        const auto moveBack = [&](const std::string& from, FileIdentity file) {
            (void)planner.step(from, entry.oldName);
            // As the file is now, for a redo: the volume may be on another device.
            plan.moves.push_back(files.movedBack(entry, file));
            plan.from.push_back(from);
            plan.entryOfMove.push_back(index);
        };
        if (const auto there = runsFileAt(entry, entry.newName)) {
            moveBack(entry.newName, *there);
        } else if (runsFileAt(entry, entry.oldName)) {
            continue; // never moved
        } else if (const std::string aside = respellName(entry.oldName, entry.newName);
                   const auto asideFile = runsFileAt(entry, aside)) {
            moveBack(aside, *asideFile); // killed between the two moves of a new spelling
        } else {
            kept.push_back(
                {entry.newName, entry.oldName,
                 planner.fileAt(entry.newName) ? KeptReason::notTheRunsFile : KeptReason::gone});
            plan.refused.push_back(index);
        }
    }
    return plan;
}

} // namespace

RunOutcome runUndo(RunHost& host, FileSystem& fileSystem, const std::string& stateFolder,
                   RunKind kind) {
    RunOutcome outcome;
    outcome.kind = kind;
    // The journal an undo gives back is a rename run's; a redo's, an undo's.
    const JournalKind undone = kind == RunKind::undo ? JournalKind::rename : JournalKind::undo;
    const std::uint64_t startedAt = fileSystem.fileClockNow();
    const VolumeFacts volume = fileSystem.volumeFactsOf(".");
    const std::optional<WorkFolder> folder = currentFolderInItsVolume(fileSystem, volume);
    if (!folder) {
        return outcome;
    }
    const StateFolder state = StateFolder::forRun(fileSystem, stateFolder, *folder);
    if (state.busy()) {
        outcome.journalFailure = state.failure();
        return outcome;
    }
    JournalReading reading = loadJournal(state, *folder);
    if (reading.state == JournalState::damaged || reading.state == JournalState::newerVersion) {
        outcome.journalFailure = state.unreadable(reading.state);
        return outcome;
    }
    if (reading.state != JournalState::whole || reading.journal.kind != undone) {
        return outcome;
    }
    RunJournal* journal = &reading.journal;
    JournalReading previous;
    runInFrame(host, outcome, [&] {
        UndoPlan plan = planUndo(fileSystem, *journal, volume, outcome.keptNames);
        // Every file still under its old name: the run was killed after its journal took the
        // place of the one before, and before its first move. That one, set aside, is of the
        // last run that moved files, and takes its place again.
        if (plan.moves.empty() && plan.refused.empty() && restorePreviousJournal(state, *folder)) {
            previous = loadJournal(state, *folder);
            if (previous.state == JournalState::damaged ||
                previous.state == JournalState::newerVersion) {
                outcome.journalFailure = state.unreadable(previous.state);
            }
            if (previous.state != JournalState::whole || previous.journal.kind != undone) {
                return; // offered for what it is from now on
            }
            journal = &previous.journal;
            plan = planUndo(fileSystem, *journal, volume, outcome.keptNames);
        }
        const std::vector<JournalEntry>& moves = plan.moves;
        std::vector<JournalEntry> made;
        std::vector<std::size_t> stillOut = plan.refused;
        moveAll(
            host, fileSystem, volume, moves.size(),
            [&](std::size_t index) {
                return Move{plan.from[index], moves[index].newName};
            },
            outcome,
            [&](std::size_t index, Failure failure) {
                if (failure == Failure::none) {
                    made.push_back(moves[index]);
                } else {
                    stillOut.push_back(plan.entryOfMove[index]);
                }
            });
        std::sort(stillOut.begin(), stillOut.end());
        std::vector<JournalEntry> stillToGiveBack;
        stillToGiveBack.reserve(stillOut.size());
        for (const std::size_t index : stillOut) {
            stillToGiveBack.push_back(journal->entries[index]);
        }
        // The journal undone stays until this one is in place: an undo cut short leaves
        // it, and undoing again gives back the rest. Without this one, the undo cannot be
        // redone; it has still given the names back.
        if (const Failure failure =
                saveJournal(state, journalAfterUndo(*journal, made, stillToGiveBack, startedAt));
            failure != Failure::none) {
            outcome.journalFailure = state.unwritable(failure);
        } else {
            dropPreviousJournal(state, *folder);
        }
    });
    return outcome;
}

} // namespace tondril
