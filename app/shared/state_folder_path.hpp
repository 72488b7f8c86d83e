#pragma once

#include <string>

namespace tondril {

// The state folder, where runs keep their journals for undo: tondril in the user's state folder
// ($XDG_STATE_HOME, by default ~/.local/state). Empty when neither is known.
// Empty after forgoStateFolder().
[[nodiscard]] std::string stateFolderPath();
// The config folder, where the window keeps its options: tondril in the user's config
// folder ($XDG_CONFIG_HOME, by default ~/.config). Empty when neither is known.
[[nodiscard]] std::string configFolderPath();

// Keeps no state folder for the rest of the process: its home is a temporary stand-in.
void forgoStateFolder();

} // namespace tondril
