#include "status_line.hpp"

#include "byte_text.hpp"

#include <QLineEdit>

namespace tondril {
namespace {

constexpr qint64 frameNanoseconds = 16'000'000;

} // namespace

void StatusLine::show(std::string_view text, StatusPaint paint) {
    if (paint == StatusPaint::whenDue && sincePaint_.isValid() &&
        sincePaint_.nsecsElapsed() < frameNanoseconds) {
        return; // a later line replaces this one before the screen could show it
    }
    box_->setText(displayText(text));
    box_->repaint();
    sincePaint_.start();
}

} // namespace tondril
