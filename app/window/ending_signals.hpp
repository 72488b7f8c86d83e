#pragma once

#include <QWidget>

namespace tondril {

// SIGTERM, SIGINT and SIGHUP close the window as its close button does: a run ends its
// moves first, and the window goes even while a thread waits on a volume that stopped
// answering (the system's own ending would wait for that thread, keeping the window on the
// screen). A second such signal ends the program at once, as it would have without this.
void closeOnEndingSignals(QWidget& window);

} // namespace tondril
