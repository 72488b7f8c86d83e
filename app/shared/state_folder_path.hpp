#pragma once

#include <string>

namespace tondril {

// The state folder, where runs keep their journals for undo: tondril in the user's state folder
// ($XDG_STATE_HOME, by default ~/.local/state). Empty when neither is known.
// Empty after forgoStateFolder().
[[nodiscard]] std::string stateFolderPath();

// Keeps no state folder for the rest of the process: its home is a temporary stand-in.
void forgoStateFolder();

} // namespace tondril
