#pragma once

#include <string>

namespace tondril {

// The state folder, where runs keep their journals for undo: tondril in the user's state folder
// ($XDG_STATE_HOME, by default ~/.local/state). Empty when neither is known.
[[nodiscard]] std::string stateFolderPath();

} // namespace tondril
