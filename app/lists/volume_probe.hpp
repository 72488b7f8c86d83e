#pragma once

#include <chrono>
#include <string>

namespace tondril {

// How long a folder's volume may take to answer before opening the folder is given up as
// failed: a healthy one answers at once, one that never answers must not freeze the window.
inline constexpr std::chrono::seconds volumeAnswerLimit{3};

// Whether the volume of a folder answers a look into it (opening the folder and reading
// the start of its listing) within the time, failing or not. The look runs on a thread
// of its own, so a volume that never answers cannot keep the caller; that thread is left
// waiting and ends when the volume answers, or with the process.
[[nodiscard]] bool answersWithin(const std::string& folder, std::chrono::milliseconds limit);

} // namespace tondril
