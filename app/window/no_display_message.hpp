#pragma once

#include <string>

namespace tondril {

// What to tell a user whose window could not open: where a Wayland display answers but the
// toolkit's Wayland plugin is not installed, the package that brings it; otherwise that
// neither display can be reached. One line, ending in a line feed.
[[nodiscard]] std::string noDisplayMessage();

} // namespace tondril
