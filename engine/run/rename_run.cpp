#include "engine/run/rename_run.hpp"

#include "engine/fs/work_folder.hpp"
#include "engine/rule/rename_rule.hpp"
#include "engine/run/backup.hpp"
#include "engine/run/move_run.hpp"
#include "engine/run/rename_journal.hpp"

namespace tondril {

RunOutcome runRename(const RunRequest& request, RunHost& host, FileSystem& fileSystem,
                     const TimeSettings& timeSettings, TimeOfDay now) {
    RunOutcome outcome;
    if (!request.startsRun()) {
        return outcome;
    }
    const std::string folderName = backupFolderName(timeSettings, now);
    const PreparedPattern pattern =
        preparePattern(request.pattern, request.nameOptions, request.names.size());
    // The views are not used once the file list is read again at the end.
    const std::vector<std::string_view>& names = request.names;
    const std::int32_t startNumber = request.startNumber;
    const std::string& statePath = request.stateFolder;
    FailureRecord record;
    runInFrame(host, outcome, [&] {
        const VolumeFacts volume = fileSystem.volumeFactsOf(".");
        const std::optional<WorkFolder> work = currentFolderInItsVolume(fileSystem, volume);
        // Held until the run ends: a second run in the folder is refused meanwhile.
        const StateFolder state =
            work ? StateFolder::forRun(fileSystem, statePath, *work) : StateFolder(fileSystem, {});
        if (state.busy()) {
            outcome.journalFailure = state.failure();
            return;
        }

        if (request.backup) {
            makeBackup(host, fileSystem, record, folderName, names);
        }
        // Complete before the first move; a run whose journal cannot be written still
        // renames.
        if (work && statePath.empty() && request.journal) {
            outcome.journalFailure =
                JournalFailure{JournalFailure::Reason::nowhere, Failure::none, {}};
        } else if (work) {
            outcome.journalFailure =
                journalRenames(state, *work, volume, pattern, startNumber, names);
        }
        // Once a file has moved, the journal set aside no longer stands for the last run.
        bool previousAside = work && state.usable() && !outcome.journalFailure;
        moveAll(
            host, fileSystem, volume, names.size(),
            [&](std::size_t index) {
                return Move{names[index],
                            nameOfLine(pattern, startNumber, index, names[index]).newName};
            },
            outcome,
            [&](std::size_t, Failure failure) {
                if (previousAside && failure == Failure::none) {
                    dropPreviousJournal(state, *work);
                    previousAside = false;
                }
            });
        // A folder whose path cannot be read (lazily unmounted, or below one its user cannot
        // read) has no journal; once files moved there, they cannot be undone. One that has
        // gone moved none.
        if (!work && request.journal && outcome.moved > 0) {
            outcome.journalFailure =
                JournalFailure{JournalFailure::Reason::unknown, Failure::none, {}};
        }
        outcome.backupFailure = record.take();
    });
    return outcome;
}

} // namespace tondril
