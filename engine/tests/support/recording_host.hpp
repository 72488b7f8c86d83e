#pragma once

#include "engine/failure_record.hpp"
#include "engine/run_host.hpp"

#include <string>
#include <vector>

namespace tondril::test {

// A window stand-in that holds the lines and records everything the run does to it. Like
// the window, it runs the file steps on a thread of their own, and fails the test when
// they ask anything of it but a status line.
class RecordingHost : public RunHost {
public:
    // Lines in list order; selected[i] says whether line i is selected.
    std::vector<std::string> lines;
    std::vector<bool> selected;
    std::string pattern = "#-*";
    int start = 1;
    bool backup = false;
    // When set, the file list's re-read runs the failure check against it.
    FailureRecord* record = nullptr;

    std::vector<std::string> statusLines;
    std::vector<std::string> events; // "ok off", "busy", "status", "box" and so on
    std::string boxText;

    void selectAll(std::vector<std::string> names);

    int selectedCount() const override;
    int lineCount() const override;
    std::string_view line(int index) const override;
    bool isSelected(int index) const override;
    std::string patternText() const override;
    int startNumber() const override;
    bool backupEnabled() const override;

    void runFileSteps(const std::function<void()>& steps) override;
    void setStatusLine(std::string_view text, StatusPaint paint) override;
    void setOkEnabled(bool enabled) override;
    void showBusyCursor() override { events.push_back("busy"); }
    void restoreCursor() override { events.push_back("restore"); }
    void rereadFolderList() override { events.push_back("folders"); }
    void rereadFileList() override;

private:
    void expectIdle() const;

    bool inFileSteps_ = false;
};

} // namespace tondril::test
