/*
 * Empties the failure record, giving report text for a failure found there, or nothing otherwise.
 */
#include "engine/failure_report.hpp"

namespace tondril {

std::optional<std::string> takeFailureReport(FailureRecord& record) {
    const Failure failure = record.take();
    if (failure == Failure::none) {
        return std::nullopt;
    }
    return failureText(failure);
}

} // namespace tondril
