#pragma once

#include "engine/run/run_host.hpp"

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include <QLineEdit>

namespace tondril {

// How soon a new status line must reach the screen.
enum class StatusPaint {
    whenDue, // at the next display frame; a later line can replace it unseen
    now,     // the last line of a phase: painted before the run goes on
};

// A line of the status box, and how soon it must be painted.
struct StatusText {
    std::string_view text;
    StatusPaint paint = StatusPaint::whenDue;
};

// The status line's words for a run's events: " SAVE to " FOLDER ": " FILE for each copy of
// the backup, " RENAME " FROM "to : " TO for each move (no space before "to"), " DONE" at
// the end. The last step of a phase is painted at once, as " DONE" is, so that every phase
// is seen to end; the others when the next frame is due. On one thread at a time.
class StatusTexts {
public:
    static constexpr std::string_view done = " DONE";

    void phaseBegun(RunPhase phase, std::size_t count);
    // The line of the next step of the phase begun last; it lasts until the next call.
    [[nodiscard]] StatusText step(std::string_view from, std::string_view to);

private:
    RunPhase phase_ = RunPhase::rename;
    std::size_t left_ = 0;
    std::string text_;
};

// The status box: read-only, a status bar to assistive technology, and framed while it has
// the focus, since a read-only box shows no cursor.
class StatusLineBox : public QLineEdit {
    Q_OBJECT

public:
    explicit StatusLineBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows the run's steps in the status box. Lines may come from the thread that runs the
// file steps, faster than the screen refreshes: the newest is painted once a display
// frame, and the last line of a phase before the run goes on.
// When " DONE" is painted the box's accessible name becomes "Status: DONE", one name
// change per run that screen readers are told of; the next line gives it back its plain
// name.
class StatusLine : public QObject {
    Q_OBJECT

public:
    explicit StatusLine(QLineEdit* box);

    // From any thread.
    void show(std::string_view text, StatusPaint paint);
    // While the file steps run: paint the newest line every frame.
    void startFrames();
    void stopFrames();

private:
    void paintNewest();
    void announce(const QString& text);

    QLineEdit* box_;
    QString plainName_;
    QTimer frame_;
    std::mutex mutex_;
    std::string newest_;
    bool unpainted_ = false;
};

} // namespace tondril
