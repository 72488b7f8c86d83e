#pragma once

#include "failure_record.hpp"
#include "file_system.hpp"
#include "run_host.hpp"

#include <string>

namespace tondril {

// Makes the backup folder in the current folder and copies every selected file into it
// under its own name. Failures go to the record and never stop the step; when the folder
// cannot be made, nothing is copied, since the run must never write into a folder that it
// did not create.
void makeBackup(RunHost& host, FileSystem& fileSystem, FailureRecord& record,
                const std::string& folderName);

} // namespace tondril
