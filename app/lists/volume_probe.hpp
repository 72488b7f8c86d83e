#pragma once

#include <chrono>
#include <string>

namespace tondril {

// Whether the volume of a folder answers a look into it (opening the folder and reading
// the start of its listing) within the time, failing or not. The look runs on a thread
// of its own, so a volume that never answers cannot keep the caller; that thread is left
// waiting and ends when the volume answers, or with the process.
[[nodiscard]] bool answersWithin(const std::string& folder, std::chrono::milliseconds limit);

} // namespace tondril
