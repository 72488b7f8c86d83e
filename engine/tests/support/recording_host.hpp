#pragma once

#include "failure_record.hpp"
#include "run_host.hpp"

#include <string>
#include <vector>

namespace tondril::test {

// A window stand-in that holds the lines and records everything the run does to it.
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
    std::vector<std::string> events; // "ok off", "busy", "status", "box: ..." and so on
    std::string boxText;

    void selectAll(std::vector<std::string> names);

    int selectedCount() const override;
    int lineCount() const override { return static_cast<int>(lines.size()); }
    std::string_view line(int index) const override { return lines.at(index); }
    bool isSelected(int index) const override { return selected.at(index); }
    std::string patternText() const override { return pattern; }
    int startNumber() const override { return start; }
    bool backupEnabled() const override { return backup; }

    void setStatusLine(std::string_view text, StatusPaint paint) override;
    void setOkEnabled(bool enabled) override;
    void showBusyCursor() override { events.push_back("busy"); }
    void restoreCursor() override { events.push_back("restore"); }
    void rereadFolderList() override { events.push_back("folders"); }
    void rereadFileList() override;
};

} // namespace tondril::test
