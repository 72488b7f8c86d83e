#include "app/run/run_worker.hpp"

#include "app/run/run_input_filter.hpp"
#include "app/run/status_line.hpp"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sys/socket.h>
#include <thread>
#include <xcb/xcb.h>

namespace tondril {
namespace {

// A step waiting in the kernel on a volume that holds its request keeps the ending
// process, and with it the display connection and so the windows, until the volume
// answers. The windows are hidden and the connection ended here, so they go at once.
void leaveTheDisplay() {
    if (qGuiApp == nullptr) {
        return;
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        window->hide();
    }
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* const connection = x11->connection();
        xcb_flush(connection);
        // The server sees the connection end and destroys what it held for it.
        ::shutdown(xcb_get_file_descriptor(connection), SHUT_RDWR);
    } else {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // sends the hiding
    }
}

} // namespace

RunWorker::RunWorker(StatusLine& statusLine) : statusLine_(statusLine) {}

void RunWorker::run(const std::function<void()>& steps) {
    const RunInputFilter dropInput;
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    std::atomic<bool> finished = false;
    std::exception_ptr failure;
    lastReport_ = Clock::now().time_since_epoch().count();
    running_ = true;
    statusLine_.startFrames();
    std::thread worker([&] {
        try {
            steps();
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true, std::memory_order_release);
        dispatcher->wakeUp();
    });
    while (!finished.load(std::memory_order_acquire)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    worker.join();
    statusLine_.stopFrames();
    running_ = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void RunWorker::report(std::string_view text, StatusPaint paint) {
    lastReport_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    statusLine_.show(text, paint);
}

bool RunWorker::stalled() const {
    const Clock::time_point last{Clock::duration(lastReport_.load(std::memory_order_relaxed))};
    return running_ && Clock::now() - last >= stallTime;
}

void RunWorker::abandon() {
    leaveTheDisplay();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace tondril
