#pragma once

#include "app/cli/command_line_call.hpp"

#include <optional>
#include <string>

namespace tondril {

struct CommandLine {
    std::optional<std::string> folder; // the folder to start in, as given
    // Set when the program ends here: 0 after --help or --version, 2 after a wrong call.
    std::optional<int> exitStatus;
    std::optional<CommandLineCall> call; // a run without a window, with the folder above
};

// Reads the options before any window exists, so that --help and --version need no
// display. Prints what they ask for, or the error and the usage on stderr.
[[nodiscard]] CommandLine parseCommandLine(int argc, char* argv[]);

} // namespace tondril
