#pragma once

#include "engine/run_host.hpp"

#include <QObject>
#include <QTimer>
#include <mutex>
#include <string>
#include <string_view>

class QLineEdit;

namespace tondril {

// Shows the run's steps in the status box. Lines may come from the thread that runs the
// file steps, faster than the screen refreshes: the newest is painted once a display
// frame, and the last line of a phase before the run goes on.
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

    QLineEdit* box_;
    QTimer frame_;
    std::mutex mutex_;
    std::string newest_;
    bool unpainted_ = false;
};

} // namespace tondril
