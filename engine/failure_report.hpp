#pragma once

#include "failure_record.hpp"

#include <optional>
#include <string>

namespace tondril {

// The text the error box shows for a kept error number, its full stop added.
[[nodiscard]] std::string failureText(int number);

// When a failure is on record: clears the record and gives the text to report.
[[nodiscard]] std::optional<std::string> takeFailureReport(FailureRecord& record);

} // namespace tondril
