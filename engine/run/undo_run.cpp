#include "engine/run/undo_run.hpp"

#include "engine/run/failure_report.hpp"
#include "engine/run/run_plan.hpp"

namespace tondril {
namespace {

constexpr std::size_t namedInReport = 5;

JournalKind opposite(JournalKind kind) {
    return kind == JournalKind::rename ? JournalKind::undo : JournalKind::rename;
}

// The undo's own moves, last first, each of a file still under the name the run gave it.
// Files that never moved are left out; files that are gone are kept with their reason.
std::vector<JournalEntry> movesBack(const RunJournal& journal, std::vector<KeptFile>& kept) {
    std::vector<JournalEntry> moves;
    RunPlanner planner;
    for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
        if (planner.fileAt(entry->newName) == entry->file) {
            (void)planner.step(entry->newName, entry->oldName);
            moves.push_back({entry->newName, entry->oldName, entry->file});
        } else if (planner.fileAt(entry->oldName) != entry->file) {
            kept.push_back({entry->newName, entry->oldName, KeptReason::fileGone});
        }
    }
    return moves;
}

void moveAll(RunHost& host, FileSystem& fileSystem, const std::vector<JournalEntry>& moves,
             UndoOutcome& outcome) {
    std::string status;
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const JournalEntry& move = moves[index];
        status.assign(" RENAME ").append(move.oldName).append("to : ").append(move.newName);
        const bool last = index + 1 == moves.size();
        host.setStatusLine(status, last ? StatusPaint::now : StatusPaint::whenDue);
        const Failure failure = fileSystem.move(move.oldName, move.newName);
        host.fileMoved(move.oldName, move.newName, failure);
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
    const std::optional<RunJournal> journal =
        loadJournal(stateFolder, folder->identity, folder->born);
    if (!journal || journal->kind != kind) {
        return outcome;
    }
    outcome.ran = true;
    host.setOkEnabled(false);
    host.showBusyCursor();
    host.runFileSteps([&] {
        RunJournal undo{opposite(kind), folder->path, folder->identity,
                        movesBack(*journal, outcome.kept), folder->born};
        // Without its journal the undo could not be undone; it still gives the names back.
        (void)saveJournal(stateFolder, undo);
        moveAll(host, fileSystem, undo.entries, outcome);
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
