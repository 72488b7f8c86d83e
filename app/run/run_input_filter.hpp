#pragma once

#include <QEvent>
#include <QObject>

namespace tondril {

// Drops the user's input while a run is on: clicks, keys, the wheel, touch, context menus
// and shortcuts are swallowed, never held back and delivered after the run, so nothing
// done during a run acts on the window that the run has changed. Everything else passes:
// the window goes on painting, its timers run, and it answers the window manager (a close
// request included). A modal box opened during the run takes its input as usual. Installed
// on the application for as long as the filter lives.
class RunInputFilter : public QObject {
public:
    RunInputFilter();
    ~RunInputFilter() override;
    RunInputFilter(const RunInputFilter&) = delete;
    RunInputFilter& operator=(const RunInputFilter&) = delete;

    // Whether an event of this kind is made by the user.
    [[nodiscard]] static bool isUserInput(QEvent::Type type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tondril
