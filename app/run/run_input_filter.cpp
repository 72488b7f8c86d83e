/*
 * For as long as it exists, filters every event of the application and drops the listed kinds of
 * user input. Input sent to the modal box that is open still goes through, so a box shown during a
 * run still takes its answer.
 */
#include "app/run/run_input_filter.hpp"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace tondril {
namespace {

// Whether the receiver belongs to the modal box that is open, if one is.
bool insideModalBox(const QObject* receiver) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return false;
    }
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
        return widget->window() == modal;
    }
    // A receiver that is not a widget, such as a top-level QWindow, counts only when it is the
    // modal box's window.
    return receiver == modal->windowHandle();
}

} // namespace

// Installed on the application object, so it sees the events of every window.
RunInputFilter::RunInputFilter() {
    QCoreApplication::instance()->installEventFilter(this);
}

RunInputFilter::~RunInputFilter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RunInputFilter::isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool RunInputFilter::eventFilter(QObject* watched, QEvent* event) {
    // Returning true drops the event; every other event goes on as usual.
    return isUserInput(event->type()) && !insideModalBox(watched);
}

} // namespace tondril
