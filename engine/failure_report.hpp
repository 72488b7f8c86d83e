#pragma once

#include "engine/failure_record.hpp"

#include <optional>
#include <string>

namespace tondril {

// When a failure is on record: clears the record and gives the text to report.
[[nodiscard]] std::optional<std::string> takeFailureReport(FailureRecord& record);

} // namespace tondril
