#pragma once

#include "engine/fs/file_system.hpp"
#include "engine/run/failure_record.hpp"
#include "engine/run/run_host.hpp"
#include "engine/run/time_text.hpp"

#include <span>
#include <string>
#include <string_view>

namespace tondril {

// "Tondril-" and the time text, with ":" turned into "-" (and "/", which no folder name
// can hold) so that it makes a name in the current folder.
[[nodiscard]] std::string backupFolderName(const TimeSettings& settings, TimeOfDay time);

// The name a copy has while it is written; no listed file can have it, and what an
// ended program leaves under it is marked incomplete by it.
inline constexpr std::string_view incompleteCopyName = ".incomplete";

// Makes the backup folder in the current folder, readable by its owner alone, and copies
// the named files into it under their own names. Failures go to the record and never stop
// the step; when the folder cannot be made, nothing is copied, since the run must never
// write into a folder that it did not create. Each copy is told as a step of the backup
// phase, which begins once the folder is made.
void makeBackup(RunEvents& events, FileSystem& fileSystem, FailureRecord& record,
                const std::string& folderName, std::span<const std::string_view> names);

} // namespace tondril
