#pragma once

#include "engine/backup/time_text.hpp"
#include "engine/fs/file_system.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/failure_report.hpp"
#include "engine/run/run_host.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tondril {

// What a run leaves for the window to tell once its lists are read again.
struct RunOutcome {
    // The error box's text when a step of the backup failed; the file list then keeps the
    // lines it had before the run.
    std::optional<std::string> failureReport;
    // The selected files whose move failed, in run order.
    std::vector<KeptName> keptNames;
    // Why the run cannot be undone; busy when another run renames in the folder, and this
    // one renamed nothing.
    std::optional<JournalFailure> journalFailure;
};

// What pressing OK does: back up the selected files unless the backup is off, rename
// each by the pattern in list order, report every step in the status line and have the
// window read its lists again. now is the time of day that names the backup folder.
// What the run needs of the window is read before its file steps, which the host may run
// on another thread.
RunOutcome runRename(RunHost& host, FileSystem& fileSystem, const TimeSettings& timeSettings,
                     TimeOfDay now);

} // namespace tondril
