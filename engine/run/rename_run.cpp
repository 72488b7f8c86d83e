#include "engine/run/rename_run.hpp"

#include "engine/fs/work_folder.hpp"
#include "engine/rule/rename_rule.hpp"
#include "engine/run/backup.hpp"
#include "engine/run/move_run.hpp"
#include "engine/run/rename_journal.hpp"

#include <vector>

namespace tondril {
namespace {

// The selected lines in list order; the number of lines is taken once.
std::vector<std::string_view> selectedLines(const RunHost& host) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(host.selectedCount()));
    const int count = host.lineCount();
    for (int index = 0; index < count; ++index) {
        if (host.isSelected(index)) {
            lines.push_back(host.line(index));
        }
    }
    return lines;
}

} // namespace

RunOutcome runRename(RunHost& host, FileSystem& fileSystem, const TimeSettings& timeSettings,
                     TimeOfDay now) {
    RunOutcome outcome;
    if (host.selectedCount() == 0) {
        return outcome;
    }
    // The pattern is read once: the run, its journal and its status lines share it.
    const std::string patternText = host.patternText();
    if (patternText.empty()) {
        return outcome;
    }
    const std::string folderName = backupFolderName(timeSettings, now);
    const PreparedPattern pattern = preparePattern(patternText);
    // Read before the file steps, which may run on another thread; the views are not used
    // once the file list is read again at the end.
    const std::vector<std::string_view> names = selectedLines(host);
    const bool backup = host.backupEnabled();
    const std::int32_t startNumber = host.startNumber();
    const std::string statePath = host.stateFolderPath();
    const bool keepsJournals = host.keepsJournals();
    FailureRecord record;
    runInFrame(host, outcome, [&] {
        const std::optional<WorkFolder> work = currentWorkFolder();
        // Held until the run ends: a second run in the folder is refused meanwhile.
        const StateFolder state = work && !statePath.empty()
                                      ? StateFolder::forRun(fileSystem, statePath, *work)
                                      : StateFolder(fileSystem, {});
        if (state.busy()) {
            outcome.journalFailure = state.failure();
            return;
        }

        if (backup) {
            makeBackup(host, fileSystem, record, folderName, names);
        }
        // Complete before the first move; a run whose journal cannot be written still
        // renames.
        if (work && statePath.empty() && keepsJournals) {
            outcome.journalFailure =
                JournalFailure{JournalFailure::Reason::nowhere, Failure::none, {}};
        } else if (work) {
            outcome.journalFailure = journalRenames(state, *work, pattern, startNumber, names);
        }
        moveAll(
            host, fileSystem, names.size(),
            [&](std::size_t index) {
                return Move{names[index],
                            nameOfLine(pattern, startNumber, index, names[index]).newName};
            },
            outcome);
        outcome.backupFailure = record.take();
    });
    return outcome;
}

} // namespace tondril
