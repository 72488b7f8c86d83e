#pragma once

#include "engine/run/run_host.hpp"

#include <QObject>
#include <QTimer>
#include <mutex>
#include <string>
#include <string_view>

#include <QLineEdit>

namespace tondril {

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
