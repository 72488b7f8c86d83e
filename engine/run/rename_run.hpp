#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/failure_report.hpp"
#include "engine/run/run_host.hpp"
#include "engine/run/run_outcome.hpp"
#include "engine/run/time_text.hpp"

namespace tondril {

// What pressing OK does: back up the selected files unless the backup is off, rename
// each by the pattern in list order, report every step in the status line and have the
// window read its lists again. now is the time of day that names the backup folder.
// What the run needs of the window is read before its file steps, which the host may run
// on another thread.
RunOutcome runRename(RunHost& host, FileSystem& fileSystem, const TimeSettings& timeSettings,
                     TimeOfDay now);

} // namespace tondril
