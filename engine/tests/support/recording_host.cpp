#include "engine/tests/support/recording_host.hpp"

#include "engine/run/run_report.hpp"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <thread>

namespace tondril::test {

void RecordingHost::selectAll(std::vector<std::string> names) {
    lines = std::move(names);
    // Keeps selected as long as lines, which request's at() relies on.
    selected.assign(lines.size(), true);
}

void RecordingHost::expectIdle() const {
    EXPECT_FALSE(inFileSteps_) << "the file steps read the window";
}

RunRequest RecordingHost::request() const {
    RunRequest request;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (selected.at(index)) {
            request.names.emplace_back(lines[index]);
        }
    }
    request.pattern = pattern;
    request.nameOptions = nameOptions;
    request.startNumber = start;
    request.backup = backup;
    return request;
}

int RecordingHost::selectedCount() const {
    return static_cast<int>(std::count(selected.begin(), selected.end(), true));
}

void RecordingHost::runFileSteps(const std::function<void()>& steps) {
    events.push_back("steps");
    inFileSteps_ = true;
    std::thread worker(steps);
    // The join comes before inFileSteps_ is cleared, so any callback from the worker sees it set.
    worker.join();
    inFileSteps_ = false;
    events.push_back("steps done");
}

void RecordingHost::phaseBegun(RunPhase phase, std::size_t count) {
    // RunPhase values index these names in order; at() throws for any index of 4 or more.
    static constexpr std::array<const char*, 4> names{"backup", "rename", "undo", "redo"};
    phase_ = names.at(static_cast<std::size_t>(phase));
    events.push_back(phase_ + " " + std::to_string(count));
}

void RecordingHost::step(std::string_view from, std::string_view to) {
    told.push_back(phase_ + " " + std::string(from) + " -> " + std::string(to));
    events.emplace_back("step");
}

void RecordingHost::fileMoved(std::string_view /*from*/, std::string_view /*to*/, KeptReason kept,
                              Failure /*failure*/) {
    events.emplace_back(kept == KeptReason::none ? "moved" : "kept");
}

void RecordingHost::runEnded(const RunOutcome& outcome) {
    expectIdle();
    ended = outcome;
    told.emplace_back("ended");
    events.emplace_back("ended");
}

void RecordingHost::setOkEnabled(bool enabled) {
    expectIdle();
    events.push_back(enabled ? "ok on" : "ok off");
}

void RecordingHost::show(const RunOutcome& outcome) {
    // Only a failed backup copy leaves a trace; any other outcome records nothing.
    if (outcome.backupFailure != Failure::none) {
        boxText = failureText(outcome.backupFailure);
        events.push_back("box");
    }
}

} // namespace tondril::test
