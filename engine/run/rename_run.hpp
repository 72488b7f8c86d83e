#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/journal/state_folder.hpp"
#include "engine/run/run_host.hpp"
#include "engine/run/run_outcome.hpp"
#include "engine/run/run_request.hpp"
#include "engine/run/time_text.hpp"

namespace tondril {

// What pressing OK does: back up the selected files unless the backup is off, rename
// each by the pattern in list order, tell every step to the host and have the window read
// its lists again. now is the time of day that names the backup folder. The
// file steps, which the host may run on another thread, read only the request.
RunOutcome runRename(const RunRequest& request, RunHost& host, FileSystem& fileSystem,
                     const TimeSettings& timeSettings, TimeOfDay now);

} // namespace tondril
