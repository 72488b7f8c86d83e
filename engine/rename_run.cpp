#include "rename_run.hpp"

#include "backup.hpp"
#include "rename_rule.hpp"
#include "selected_lines.hpp"

namespace tondril {

void runRename(RunHost& host, FileSystem& fileSystem, FailureRecord& record,
               const TimeSettings& timeSettings, TimeOfDay now) {
    if (host.selectedCount() == 0 || host.patternText().empty()) {
        return;
    }
    const std::string folderName = backupFolderName(timeSettings, now);
    host.setOkEnabled(false);
    const PreparedPattern pattern = preparePattern(host.patternText());
    host.showBusyCursor();
    if (host.backupEnabled()) {
        makeBackup(host, fileSystem, record, folderName);
    }

    std::int32_t counter = host.startNumber();
    forEachSelectedLine(host, [&](std::string_view oldName, bool last) {
        const RenameResult result = applyRule(pattern, oldName, counter);
        std::string status = " RENAME ";
        status.append(oldName).append("to : ").append(result.newName);
        host.setStatusLine(status, last ? StatusPaint::now : StatusPaint::whenDue);
        // A failed move leaves the file under its old name; the run goes on.
        (void)fileSystem.move(std::string(oldName), result.newName);
        if (result.counterAdvances) {
            ++counter;
        }
    });

    host.restoreCursor();
    host.setStatusLine(" DONE", StatusPaint::now);
    host.setOkEnabled(true);
    host.rereadFolderList();
    // The file list's re-read reports what the backup left on record.
    host.rereadFileList();
}

} // namespace tondril
