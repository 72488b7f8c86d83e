#pragma once

#include <string>
#include <string_view>

namespace tondril {

// How soon a new status line must reach the screen.
enum class StatusPaint {
    whenDue, // may wait for the next display frame; a later line can replace it unseen
    now,     // the last line of a phase: painted at once
};

// What a rename run needs of the window that starts it.
class RunHost {
public:
    virtual ~RunHost() = default;

    [[nodiscard]] virtual int selectedCount() const = 0;
    [[nodiscard]] virtual int lineCount() const = 0;
    // The bytes of one line; valid until the file list is read again.
    [[nodiscard]] virtual std::string_view line(int index) const = 0;
    [[nodiscard]] virtual bool isSelected(int index) const = 0;
    [[nodiscard]] virtual std::string patternText() const = 0;
    [[nodiscard]] virtual int startNumber() const = 0;
    [[nodiscard]] virtual bool backupEnabled() const = 0;

    virtual void setStatusLine(std::string_view text, StatusPaint paint) = 0;
    virtual void setOkEnabled(bool enabled) = 0;
    virtual void showBusyCursor() = 0;
    virtual void restoreCursor() = 0;
    virtual void rereadFolderList() = 0;
    virtual void rereadFileList() = 0;
};

} // namespace tondril
