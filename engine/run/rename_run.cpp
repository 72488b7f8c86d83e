#include "engine/run/rename_run.hpp"

#include "engine/backup/backup.hpp"
#include "engine/journal/rename_journal.hpp"
#include "engine/rule/rename_rule.hpp"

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

void renameAll(RunHost& host, FileSystem& fileSystem, const PreparedPattern& pattern,
               std::int32_t counter, const std::vector<std::string_view>& names,
               std::vector<KeptName>& kept) {
    std::string status;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string_view oldName = names[index];
        const RenameResult result = applyRule(pattern, oldName, counter);
        status.assign(" RENAME ").append(oldName).append("to : ").append(result.newName);
        const bool last = index + 1 == names.size();
        host.setStatusLine(status, last ? StatusPaint::now : StatusPaint::whenDue);
        // A failed move leaves the file under its old name; the run goes on and tells of
        // it at the end.
        if (const Failure failure = fileSystem.move(std::string(oldName), result.newName);
            failure != Failure::none) {
            kept.push_back({std::string(oldName), result.newName, failure});
        }
        if (result.counterAdvances) {
            ++counter;
        }
    }
}

} // namespace

RunOutcome runRename(RunHost& host, FileSystem& fileSystem, const TimeSettings& timeSettings,
                     TimeOfDay now) {
    RunOutcome outcome;
    if (host.selectedCount() == 0 || host.patternText().empty()) {
        return outcome;
    }
    const std::string folderName = backupFolderName(timeSettings, now);
    host.setOkEnabled(false);
    const PreparedPattern pattern = preparePattern(host.patternText());
    host.showBusyCursor();

    {
        const std::vector<std::string_view> names = selectedLines(host);
        const bool backup = host.backupEnabled();
        const std::int32_t startNumber = host.startNumber();
        const std::string journals = host.journalFolder();
        FailureRecord record;
        host.runFileSteps([&] {
            const std::optional<WorkFolder> work = currentWorkFolder();
            // Held until the run ends: a second run in the folder is refused meanwhile.
            const StateFolder state = work && !journals.empty()
                                          ? StateFolder::forRun(fileSystem, journals, *work)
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
            if (work) {
                outcome.journalFailure = journalRenames(state, *work, pattern, startNumber, names);
            }
            renameAll(host, fileSystem, pattern, startNumber, names, outcome.keptNames);
        });
        outcome.failureReport = takeFailureReport(record);
    } // the lines are read again below; their views go first

    host.restoreCursor();
    host.setStatusLine(" DONE", StatusPaint::now);
    host.setOkEnabled(true);
    host.rereadFolderList();
    // After a failed copy the file list keeps its lines, so the names the box speaks of
    // are still to be seen.
    if (!host.rereadFileList(outcome.failureReport ? FileLines::keep : FileLines::readAgain)) {
        outcome.failureReport.reset(); // the folder's own box has told what went wrong
    }
    return outcome;
}

} // namespace tondril
