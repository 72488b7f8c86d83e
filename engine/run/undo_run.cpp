#include "engine/run/undo_run.hpp"

#include "engine/run/move_run.hpp"
#include "engine/run/run_plan.hpp"

namespace tondril {
namespace {

JournalKind opposite(JournalKind kind) {
    return kind == JournalKind::rename ? JournalKind::undo : JournalKind::rename;
}

// The undo's own moves, last first, each of a file still under the name the run gave it.
// Files that never moved are left out; files that are gone are kept with their reason.
std::vector<JournalEntry> movesBack(const RunJournal& journal, std::vector<KeptName>& kept) {
    std::vector<JournalEntry> moves;
    RunPlanner planner;
    for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
        if (planner.fileAt(entry->newName) == entry->file) {
            (void)planner.step(entry->newName, entry->oldName);
            moves.push_back({entry->newName, entry->oldName, entry->file});
        } else if (planner.fileAt(entry->oldName) != entry->file) {
            kept.push_back({entry->newName, entry->oldName, KeptReason::gone});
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
    const std::optional<RunJournal> journal =
        loadJournal(stateFolder, folder->identity, folder->born);
    if (!journal || journal->kind != kind) {
        return outcome;
    }
    runInFrame(host, outcome, [&] {
        const RunJournal undo{opposite(kind), folder->path, folder->identity,
                              movesBack(*journal, outcome.keptNames), folder->born};
        // Without its journal the undo could not be undone; it still gives the names back.
        (void)saveJournal(stateFolder, undo);
        moveAll(
            host, fileSystem, undo.entries.size(),
            [&](std::size_t index) {
                const JournalEntry& entry = undo.entries[index];
                return Move{entry.oldName, entry.newName};
            },
            outcome);
    });
    return outcome;
}

} // namespace tondril
