#include "support/recording_host.hpp"

#include "failure_report.hpp"

#include <algorithm>

namespace tondril::test {

void RecordingHost::selectAll(std::vector<std::string> names) {
    lines = std::move(names);
    selected.assign(lines.size(), true);
}

int RecordingHost::selectedCount() const {
    return static_cast<int>(std::count(selected.begin(), selected.end(), true));
}

void RecordingHost::setStatusLine(std::string_view text, StatusPaint paint) {
    statusLines.emplace_back(text);
    events.push_back(paint == StatusPaint::now ? "status now" : "status");
}

void RecordingHost::setOkEnabled(bool enabled) {
    events.push_back(enabled ? "ok on" : "ok off");
}

void RecordingHost::rereadFileList() {
    events.push_back("files");
    if (record != nullptr) {
        if (const auto report = takeFailureReport(*record)) {
            boxText = *report;
            events.push_back("box");
        }
    }
}

} // namespace tondril::test
