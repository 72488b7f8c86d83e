#pragma once

#include "run_host.hpp"

#include <QElapsedTimer>
#include <string>
#include <string_view>

class QLineEdit;

namespace tondril {

// Shows the run's steps in the status box, painted at once without the event loop. Lines
// that come faster than the screen refreshes are coalesced: each line is painted when a
// frame's time has passed since the last paint, and the last line of a phase always.
class StatusLine {
public:
    explicit StatusLine(QLineEdit* box) : box_(box) {}

    void show(std::string_view text, StatusPaint paint);

private:
    QLineEdit* box_;
    QElapsedTimer sincePaint_;
};

} // namespace tondril
