#pragma once

#include "app/cli/command_line_call.hpp"
#include "engine/fs/file_system.hpp"

namespace tondril {

// Makes the run of a call without a window or display: each file's move goes to standard
// output, what the window's boxes would say to standard error. Gives the exit status: 0
// when all went well, 1 when a failure was reported or a file kept its name.
[[nodiscard]] int runCommandLine(const CommandLineCall& call, FileSystem& fileSystem);

} // namespace tondril
