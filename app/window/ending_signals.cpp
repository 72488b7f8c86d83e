#include "app/window/ending_signals.hpp"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tondril {
namespace {

// The end of a socket pair the signal handler writes to; the event loop reads the other.
int signalled = -1;

void tellEventLoop(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalled, &byte, 1);
}

} // namespace

void closeOnEndingSignals(QWidget& window) {
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends.data()) != 0) {
        return; // the signals then end the program as they always would
    }
    signalled = ends[0];
    auto* notifier = new QSocketNotifier(ends[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, end = ends[1]] {
        char byte = 0;
        while (::read(end, &byte, 1) == 1) {
        }
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = tellEventLoop;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace tondril
