#pragma once

#include "failure_record.hpp"
#include "file_system.hpp"
#include "run_host.hpp"
#include "time_text.hpp"

namespace tondril {

// What pressing OK does: back up the selected files unless the backup is off, rename
// each by the pattern in list order, report every step in the status line and have the
// window read its lists again. now is the time of day that names the backup folder.
void runRename(RunHost& host, FileSystem& fileSystem, FailureRecord& record,
               const TimeSettings& timeSettings, TimeOfDay now);

} // namespace tondril
