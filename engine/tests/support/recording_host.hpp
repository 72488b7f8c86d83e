#pragma once

#include "engine/run/rename_run.hpp"
#include "engine/run/run_host.hpp"
#include "engine/run/run_request.hpp"

#include <string>
#include <vector>

namespace tondril::test {

// A window stand-in that holds the lines and records everything the run does to it. Like
// the window, it runs the file steps on a thread of their own, and fails the test when
// they ask anything of it but to hear their events.
class RecordingHost : public RunHost {
public:
    // Lines in list order; selected[i] says whether line i is selected.
    std::vector<std::string> lines;
    std::vector<bool> selected;
    std::string pattern = "#-*";
    NameOptions nameOptions;
    int start = 1;
    bool backup = false;

    // What the run told of its steps, "PHASE FROM -> TO" each, and "ended" at its end.
    std::vector<std::string> told;
    // Everything the run did to it: "ok off", "busy", "rename 2" (a phase of two steps
    // begun), "step", "moved", "kept", "ended", "box" and so on.
    std::vector<std::string> events;
    // The outcome the run told at its end.
    RunOutcome ended;
    std::string boxText;

    void selectAll(std::vector<std::string> names);
    // What the window does with a run's outcome: the box of a failed copy is recorded.
    void show(const RunOutcome& outcome);

    // What a run reads of it: the selected lines point into lines.
    [[nodiscard]] virtual RunRequest request() const;
    [[nodiscard]] int selectedCount() const;

    void phaseBegun(RunPhase phase, std::size_t count) override;
    void step(std::string_view from, std::string_view to) override;
    void fileMoved(std::string_view from, std::string_view to, KeptReason kept,
                   Failure failure) override;
    void runEnded(const RunOutcome& outcome) override;
    void runFileSteps(const std::function<void()>& steps) override;
    void setOkEnabled(bool enabled) override;
    void showBusyCursor() override { events.push_back("busy"); }
    void restoreCursor() override { events.push_back("restore"); }
    void rereadLists(FileLines lines) override {
        expectIdle();
        events.push_back(lines == FileLines::keep ? "lists, files kept" : "lists");
    }

private:
    void expectIdle() const;

    bool inFileSteps_ = false;
    std::string phase_;
};

} // namespace tondril::test
